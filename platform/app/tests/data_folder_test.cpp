// Where the programs look for their data: beside the program for a portable run, else the
// office's shared folder, else the user's own; and never a folder made by merely looking.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/app/data_folder.h"

namespace quenda::app {
namespace {

TEST(DataFolder, BesideTheProgramThenTheSharedFolderThenTheUsersOwn) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
  const QString beside = QCoreApplication::applicationDirPath() + '/';
  const QString shared = home.filePath("office") + '/';
  const QString users = home.filePath("data/quenda") + '/';
  struct Case {
    const char* What;
    bool DataBeside;
    QString SharedSetting;
    QString Expected;
  };
  const Case cases[] = {
      {"a portable run", true, shared, beside},
      {"an office's shared folder", false, shared, shared},
      {"the user's own folder", false, QString(), users},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.SharedSetting.isEmpty()) {
      qunsetenv("QUENDA_DATA_DIR");
    } else {
      qputenv("QUENDA_DATA_DIR", c.SharedSetting.toUtf8());
    }
    QString asked;
    const QString folder = DataFolder([&](const QString& candidate) {
      asked = candidate;
      return c.DataBeside;
    });
    EXPECT_EQ(folder, c.Expected);
    EXPECT_EQ(QDir::cleanPath(asked) + '/', beside);
  }
  EXPECT_FALSE(QDir(users).exists());  // looking made nothing
  qunsetenv("QUENDA_DATA_DIR");
  qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quenda::app
