/*
 * Builds a row of tool buttons from a table of actions and runs each click on the table that the
 * data link currently reaches. BtnClick first lets the data source settle pending work where the
 * action's row asks for it, then calls the table's method through a member pointer. Changes
 * reported by the link come back to UpdateButtons, which works out the enabled states afresh from
 * the table. The action rows, FButtons and the enabled flags are indexed by TNavigateBtn, so their
 * orders must stay the same.
 */
#include "platform/dbwidgets/db_navigator.h"

#include <QHBoxLayout>

#include "platform/app/error_handler.h"
#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/navigator_glyphs.h"
#include "platform/dbwidgets/record_deletion.h"

namespace quenda::dbwidgets {
namespace {

using db::TDataChange;

// What must happen before a button's action on the table.
enum class TBefore {
  // Delete's row carries this value too, but it is not read there, as BtnClick returns before
  // looking at the row.
  bNothing,
  bLeaveRecord,    // post or drop the record being edited, as leaving it does
  bWriteTypedText  // the edit controls write what the user typed
};

struct TButtonAction {
  const char* Name;
  const char* Hint;  // VCL's English hint
  TBefore Before;
  void (db::TTable::*Act)();
};

// In the order of TNavigateBtn. Delete asks first, so it has its own way and no action here.
constexpr std::array<TButtonAction, kNavigateBtnCount> kButtonActions{{
    {"First", "First record", TBefore::bLeaveRecord, &db::TTable::First},
    {"Prior", "Prior record", TBefore::bLeaveRecord, &db::TTable::Prior},
    {"Next", "Next record", TBefore::bLeaveRecord, &db::TTable::Next},
    {"Last", "Last record", TBefore::bLeaveRecord, &db::TTable::Last},
    {"Insert", "Insert record", TBefore::bLeaveRecord, &db::TTable::Insert},
    {"Delete", "Delete record", TBefore::bNothing, nullptr},
    {"Edit", "Edit record", TBefore::bNothing, &db::TTable::Edit},
    {"Post", "Post edit", TBefore::bWriteTypedText, &db::TTable::Post},
    {"Cancel", "Cancel edit", TBefore::bNothing, &db::TTable::Cancel},
    {"Refresh", "Refresh data", TBefore::bLeaveRecord, &db::TTable::Refresh},
}};

// Equals the logical size the glyphs are drawn at, so the icons show unscaled.
constexpr int kGlyphSize = 16;

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
  // Whatever replaces this must be callable while ConfirmDelete is on, since calling an empty
  // std::function throws.
  OnConfirmDelete = [this] { return AskDeleteRecord(this); };
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kNavigateBtnCount; ++i) {
    const auto button = static_cast<TNavigateBtn>(i);
    // The navigator is the button's Qt parent and deletes it, so FButtons can hold plain pointers.
    auto* toolButton = new QToolButton(this);
    toolButton->setObjectName(QString::fromLatin1(kButtonActions[i].Name));
    toolButton->setIcon(NavigatorGlyph(button));
    toolButton->setIconSize(QSize(kGlyphSize, kGlyphSize));
    toolButton->setFocusPolicy(Qt::NoFocus);
    toolButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Exceptions must not pass through Qt's signal dispatch, so a click runs inside RunHandler; a
    // direct call of BtnClick has no such wrapper.
    connect(toolButton, &QToolButton::clicked, this,
            [this, button] { app::RunHandler([this, button] { BtnClick(button); }); });
    layout->addWidget(toolButton);
    FButtons[i] = toolButton;
  }
  // Needs FButtons filled, as it sets a tool tip on each button.
  SetShowHint(true);
  FDataLink.OnDataChanged = [this](TDataChange) { UpdateButtons(); };
  // No source is set yet, so this first call disables all the buttons.
  UpdateButtons();
}

void TDBNavigator::SetDataSource(TDataSource* dataSource) {
  FDataLink.SetDataSource(dataSource);
}

void TDBNavigator::SetShowHint(bool showHint) {
  FShowHint = showHint;
  for (int i = 0; i < kNavigateBtnCount; ++i) {
    FButtons[i]->setToolTip(showHint ? QString::fromLatin1(kButtonActions[i].Hint) : QString());
  }
}

QToolButton* TDBNavigator::Button(TNavigateBtn button) const {
  return FButtons[static_cast<int>(button)];
}

// Gives a table only while the link is active, so callers need a single null check.
db::TTable* TDBNavigator::Table() const {
  return FDataLink.Active() ? FDataLink.DataSet() : nullptr;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
  db::TTable* table = Table();
  if (table == nullptr) {
    return;
  }
  // Must return before the action is looked up: Delete's row holds a null member pointer.
  if (button == TNavigateBtn::nbDelete) {
    DeleteRecord(
        *table, FConfirmDelete ? OnConfirmDelete : [] { return true; });
    return;
  }
  const TButtonAction& action = kButtonActions[static_cast<int>(button)];
  if (action.Before == TBefore::bLeaveRecord) {
    FDataLink.DataSource()->CheckBrowseMode();
  } else if (action.Before == TBefore::bWriteTypedText) {
    // A text that is no value throws here, so Post is not reached and the record stays in edit
    // state.
    FDataLink.DataSource()->UpdateRecord();
  }
  (table->*action.Act)();
}

// As VCL does: moving needs a record to move to, deleting and editing a record to act on,
// posting and cancelling an edit in progress.
void TDBNavigator::UpdateButtons() {
  const db::TTable* table = Table();
  // Each flag below tests `active` first, so a null table is not dereferenced.
  const bool active = table != nullptr;
  const bool up = active && !table->Bof();
  const bool down = active && !table->Eof();
  const bool hasRecord = active && !table->IsEmpty();
  const bool editing = active && FDataLink.Editing();
  // With Bof true, Eof false, a record present and no edit, First, Prior, Post and Cancel are off
  // and the rest on; starting an edit turns Edit off and Post and Cancel on.
  const std::array<bool, kNavigateBtnCount> enabled{
      up, up, down, down, active, hasRecord, hasRecord && !editing, editing, editing, active};
  for (int i = 0; i < kNavigateBtnCount; ++i) {
    FButtons[i]->setEnabled(enabled[i]);
  }
}

}  // namespace quenda::dbwidgets
