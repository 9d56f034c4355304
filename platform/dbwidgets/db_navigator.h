#pragma once

#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/dbwidgets/data_link.h"

namespace quenda::dbwidgets {

enum class TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh
};
inline constexpr int kNavigateBtnCount = 10;

// A row of buttons that move through a data source's table and edit it. Each button is enabled
// only when its action applies to the table's state; the buttons take no focus, so an edit
// control keeps its typed text until the table posts or moves.
class TDBNavigator : public QWidget {
 public:
  explicit TDBNavigator(QWidget* parent = nullptr);

  TDataSource* DataSource() const { return FDataLink.DataSource(); }
  void SetDataSource(TDataSource* dataSource);
  // Delete asks before it deletes.
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool confirmDelete) { FConfirmDelete = confirmDelete; }
  // The buttons show their hints as tool tips.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool showHint);

  QToolButton* Button(TNavigateBtn button) const;
  // Does what a click on the button does.
  void BtnClick(TNavigateBtn button);

  // Asked before Delete deletes while ConfirmDelete is on; the message box unless replaced.
  std::function<bool()> OnConfirmDelete;

 private:
  db::TTable* Table() const;
  void UpdateButtons();

  TDataLink FDataLink;
  std::array<QToolButton*, kNavigateBtnCount> FButtons{};
  bool FConfirmDelete = true;
  bool FShowHint = true;
};

}  // namespace quenda::dbwidgets
