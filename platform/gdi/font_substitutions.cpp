#include "platform/gdi/font_substitutions.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace quenda::gdi {
namespace {

struct TSubstitution {
  const char* Family;
  const char* Substitutes[2];
};

// Liberation fonts have the metrics of Arial, Times New Roman and Courier New; the rest get the
// closest look we can offer.
constexpr TSubstitution kSubstitutions[] = {
    {"Tahoma", {"DejaVu Sans", "Liberation Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Shell Dlg 2", {"Liberation Sans", "DejaVu Sans"}},
    {"System", {"DejaVu Sans", "Liberation Sans"}},
    {"Californian FB", {"Liberation Serif", "DejaVu Serif"}},
};

// Absolute paths of the regular and bold faces; a file that does not exist is skipped.
constexpr const char* kWineFonts[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                      "/usr/share/wine/fonts/tahomabd.ttf"};

void Install() {
  for (const char* path : kWineFonts) {
    if (QFile::exists(QString::fromLatin1(path))) {
      QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    }
  }
  // Read after the Wine files are added, so that a Tahoma registered above counts as installed and
  // gets no substitutes.
  const QStringList installed = QFontDatabase::families();
  for (const TSubstitution& s : kSubstitutions) {
    const QString family = QString::fromLatin1(s.Family);
    if (installed.contains(family, Qt::CaseInsensitive))
      continue;  // the real font wins
    QFont::insertSubstitutions(
        family, {QString::fromLatin1(s.Substitutes[0]), QString::fromLatin1(s.Substitutes[1])});
  }
}

}  // namespace

void InstallFontSubstitutions() {
  // The initialiser of a function-local static runs once, even when several threads call at the
  // same time; later calls do nothing.
  static const bool installed = (Install(), true);
  (void)installed;
}

}  // namespace quenda::gdi
