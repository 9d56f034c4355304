/*
 * Drives the report window through its own buttons, menus and dialogs and checks what comes out:
 * the preview's pages, units and zoom, the status bar, the icons and the messages shown. The
 * fixture holds the register window form1 and the report window mainForm; a test makes both, then
 * brings up a loan's report or a page file before using the window's commands. Pages are told
 * apart by the bytes of their metafiles. Answers to dialogs are registered before the click that
 * opens them, and taking the states seen empties the record, so a step is judged by what it caused
 * itself.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "loan_register/form1.h"
#include "platform/emf/metafile.h"
#include "platform/richtext/rich_edit.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"
#include "preview/view/thumbnail_view.h"
#include "report_window/report/report_defaults.h"
#include "report_window/window/image_list.h"
#include "report_window/window/status_bar.h"
#include "report_window/window/tests/main_form_fixture.h"
#include "testing/reading.h"

namespace quenda::report_window::testing {
namespace {

// The report of a loan: twelve notes, the picture page and one page of rich text.
constexpr int kReportPages = 14;

using ReportWindow = MainFormFixture;

// A null page gives an empty array, so comparing it with a real page's bytes fails the test
// instead of crashing it. Two null pages would compare equal.
QByteArray PageBytes(preview::TPreviewControl& preview, int pageNo) {
  const emf::TMetafile* page = preview.Pages(pageNo);
  return page != nullptr ? page->Bytes() : QByteArray();
}

// QIcon has no equality operator, so both icons are rendered at 24 pixels and their images
// compared.
bool SameIcon(const QIcon& a, const QIcon& b) {
  return a.pixmap(24).toImage() == b.pixmap(24).toImage();
}

// The text goes into the document as RTF source: control words in it take effect, and a literal
// brace or backslash would need escaping. A failed ASSERT_TRUE leaves only this helper; the
// calling test runs on.
void WriteRichText(const QString& path, const char* text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("{\\rtf1\\ansi ") + text + "\\par}");
}

TEST_F(ReportWindow, FirstShowingBuildsALaterActivationRebuildsAndItsOwnDialogsDoNot) {
  MakeWindows();
  EXPECT_EQ(mainForm->PrintPreview->TotalPages(), 0) << "nothing is built before it is shown";
  OpenReportOnLoan(0);
  EXPECT_FALSE(form1->isVisible());
  EXPECT_EQ(mainForm->windowTitle(), "Print Preview Master Report Dulvo");
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  ASSERT_EQ(preview.TotalPages(), kReportPages);
  EXPECT_EQ(preview.State(), preview::psReady);
  const QByteArray firstNote = PageBytes(preview, 1);

  mainForm->AddPageMenuItem->trigger();
  EXPECT_EQ(preview.TotalPages(), kReportPages + 1);
  EXPECT_EQ(preview.CurrentPage(), kReportPages + 1);
  // A dialog of the window's own gives the focus back without a rebuild.
  AnswerNextDialog<QInputDialog>([](QInputDialog& dialog) {
    dialog.setTextValue("2");
    dialog.accept();
  });
  // The dialog opens and closes within this click, so its answer had to be registered beforehand.
  mainForm->btnRandomPages->click();
  GiveFocusBack();
  // 14 pages of the report, one from Add Page and two from the answer "2" make 17. A rebuild on
  // regaining the focus would have brought the count back to 14.
  EXPECT_EQ(preview.TotalPages(), kReportPages + 3);

  ActivateAgain();
  EXPECT_EQ(preview.TotalPages(), kReportPages) << "the added pages are gone";
  // Only the length is compared, so the rebuilt note need not match the first one byte for byte.
  EXPECT_EQ(PageBytes(preview, 1).size(), firstNote.size());
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A quick hand during a build, which lets events through: what reaches the window then starts no
// second build and changes nothing under the one running, and the commands are shown off.
TEST_F(ReportWindow, CommandsArrivingDuringABuildLeaveTheBuildToFinish) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  struct Arrival {
    const char* what;
    std::function<void()> act;
  };
  const Arrival arrivals[] = {
      {"an activation", [this] { mainForm->FormActivate(); }},
      {"Units clicked", [this] { QTest::mouseClick(mainForm->btnUnits, Qt::LeftButton); }},
      {"a unit chosen in its menu",
       [this] { mainForm->UnitsMenuItems[preview::mmPoints]->trigger(); }},
      {"Delete All chosen", [this] { mainForm->DeleteAllMenuItem->trigger(); }},
      {"Add Page chosen", [this] { mainForm->AddPageMenuItem->trigger(); }},
  };
  // Saved once, before the loop: the wrapper of a later round then calls the window's own handler
  // and not the wrapper of the round before.
  const auto handler = preview.OnNewPage;
  for (const Arrival& arrival : arrivals) {
    int arrived = 0;
    bool offDuringBuild = false;
    preview.OnNewPage = [&](preview::TPreviewControl& sender) {
      handler(sender);
      // The arrival is acted out once, at the first sight of page 5. The counter still rises if
      // page 5 comes again, so a second build would show as 2 and fail the check below. The guard
      // also keeps such a build from setting off the arrival again inside itself.
      if (sender.CanvasPageNo() == 5 && arrived++ == 0) {
        // Sampled before the arrival acts, so it shows the state the build itself set.
        offDuringBuild = !mainForm->btnUnits->isEnabled() &&
                         !mainForm->btnRandomPages->isEnabled() &&
                         !mainForm->PagePopupMenu->isEnabled();
        arrival.act();
      }
    };
    // Wraps from the last unit to the first. Starting from mmHiMetric, value 2, the rounds expect
    // 3, 4, 5, 6 and 0. In the third round the menu asks for mmPoints, value 6, while the build
    // runs in 5, so a unit change that got through would be noticed.
    const int nextUnits = (preview.Units() + 1) % kUnitCount;
    mainForm->btnUnits->click();  // rebuilds in the next unit
    EXPECT_EQ(arrived, 1) << arrival.what;
    EXPECT_TRUE(offDuringBuild) << arrival.what;
    EXPECT_EQ(preview.TotalPages(), kReportPages) << arrival.what;
    EXPECT_EQ(preview.Units(), nextUnits) << arrival.what;
    EXPECT_EQ(preview.State(), preview::psReady) << arrival.what;
    // The commands must come back on after the build, or the next round's click would do nothing.
    EXPECT_TRUE(mainForm->btnUnits->isEnabled()) << arrival.what;
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ReportWindow, SaveExportAndPrintNeedPagesOnceReady) {
  // The virtual printer is in place before the windows are made, so the states of the print
  // buttons do not depend on the printers of the machine.
  preview::testing::TPrinterScope printer({std::make_shared<printing::TVirtualPrinter>()});
  MakeWindows();
  OpenReportOnLoan(0);
  // The order matters for the lists compared below: the first five buttons need pages, the last
  // three (open, page setup, units) do not.
  const auto enabled = [this] {
    std::vector<bool> states;
    for (QToolButton* button : {mainForm->btnSave, mainForm->btnSavePDF, mainForm->btnSaveTIF,
                                mainForm->btnPrint, mainForm->btnDirectPrint, mainForm->btnOpen,
                                mainForm->btnPageSetup, mainForm->btnUnits}) {
      states.push_back(button->isEnabled());
    }
    return states;
  };
  EXPECT_EQ(enabled(), std::vector<bool>({true, true, true, true, true, true, true, true}));

  // "Delete All", then a page file without pages opened: ready with an empty document.
  mainForm->DeleteAllMenuItem->trigger();
  ASSERT_EQ(mainForm->PrintPreview->TotalPages(), 0);
  const QString empty = FilePath("empty.ppv");
  // Saving the emptied document gives a page file with zero pages. Opening it brings the engine
  // back to psReady, so the buttons below are off for lack of pages and not because the engine is
  // busy.
  mainForm->PrintPreview->SaveToFile(empty);
  ChooseInNextFileDialog(empty);
  mainForm->btnOpen->click();
  EXPECT_EQ(mainForm->PrintPreview->State(), preview::psReady);
  EXPECT_EQ(enabled(), std::vector<bool>({false, false, false, false, false, true, true, true}));
  EXPECT_EQ(mainForm->StatusBar->PanelText(0), "Page 0 of 0");
}

TEST_F(ReportWindow, UnitsCycleThroughTheSevenUnitsRebuildingAtEachStep) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  // The list below begins with the unit after mmHiMetric, so a different starting unit would put
  // each expectation out of step.
  ASSERT_EQ(preview.Units(), preview::mmHiMetric);
  EXPECT_EQ(mainForm->btnUnits->text(), "1/100 mm");
  // Drops the states of the opening build; otherwise the first step would find those at the front
  // of its list.
  TakeStatesSeen();

  const std::vector<std::pair<preview::TUnits, const char*>> cycle = {
      {preview::mmLoEnglish, "1/100\""},      {preview::mmHiEnglish, "1/1000\""},
      {preview::mmTWIPS, "TWIPS (1/1440\")"}, {preview::mmPoints, "Points (1/72\")"},
      {preview::mmPixel, "Pixels"},           {preview::mmLoMetric, "1/10 mm"},
      {preview::mmHiMetric, "1/100 mm"}};
  for (const auto& [units, name] : cycle) {
    SCOPED_TRACE(name);
    // Leaves page 1 first, so that finding page 1 current after the click proves the rebuild went
    // back to the start.
    mainForm->PrintPreview->SetCurrentPage(5);
    mainForm->btnUnits->click();
    EXPECT_EQ(preview.Units(), units);
    EXPECT_EQ(mainForm->StatusBar->PanelText(4), name);
    EXPECT_EQ(mainForm->btnUnits->text(), report::UnitsMenuCaption(units));
    const auto states = TakeStatesSeen();
    // Must stop the test when nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front().State, preview::psCreating) << "each step rebuilds";
    EXPECT_EQ(preview.TotalPages(), kReportPages);
    EXPECT_EQ(preview.CurrentPage(), 1);
  }

  // QMenu emits aboutToShow as it pops up, which gives the window its chance to set the check
  // marks before they are read.
  mainForm->UnitsPopupMenu->popup(QPoint(0, 0));
  EXPECT_TRUE(mainForm->UnitsMenuItems[preview::mmHiMetric]->isChecked());
  mainForm->UnitsPopupMenu->hide();
  // A choice in the menu goes straight to its unit: from mmHiMetric to mmPoints, without passing
  // through the three units that lie between them in the button's cycle.
  mainForm->UnitsMenuItems[preview::mmPoints]->trigger();
  EXPECT_EQ(preview.Units(), preview::mmPoints);
  EXPECT_EQ(mainForm->StatusBar->PanelText(4), "Points (1/72\")");
}

TEST_F(ReportWindow, ZoomButtonCyclesAndAnnouncesItsNextStep) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  // 150 is none of the menu's choices, so no item may be checked, and the button offers actual
  // size as the start of its cycle.
  preview.SetZoom(150);
  EXPECT_EQ(mainForm->StatusBar->PanelText(1), "%150");
  EXPECT_EQ(mainForm->btnZoom->toolTip(), "Zoom to actual size");
  for (QAction* item : mainForm->ZoomPopupMenu->actions()) {
    EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
  }

  // What one click must lead to. Checked is the menu item of the zoom now in force, while IconOf
  // and Hint belong to the zoom the following click would bring.
  struct Step {
    preview::TZoomState State;
    QAction* Checked;
    QAction* IconOf;
    const char* Hint;
  };
  // The fifth row repeats the first, which shows that the cycle closes after whole page and begins
  // again at actual size.
  const std::vector<Step> cycle = {{preview::zsZoomOther, mainForm->ZoomActualSize,
                                    mainForm->ZoomPageWidth, "Zoom to page width"},
                                   {preview::zsZoomToWidth, mainForm->ZoomPageWidth,
                                    mainForm->ZoomPageHeight, "Zoom to page height"},
                                   {preview::zsZoomToHeight, mainForm->ZoomPageHeight,
                                    mainForm->ZoomWholePage, "Zoom to whole page"},
                                   {preview::zsZoomToFit, mainForm->ZoomWholePage,
                                    mainForm->ZoomActualSize, "Zoom to actual size"},
                                   {preview::zsZoomOther, mainForm->ZoomActualSize,
                                    mainForm->ZoomPageWidth, "Zoom to page width"}};
  for (const Step& step : cycle) {
    SCOPED_TRACE(step.Hint);
    mainForm->btnZoom->click();
    EXPECT_EQ(preview.ZoomState(), step.State);
    // zsZoomOther does not tell which percentage is set, so 100 is checked separately.
    if (step.State == preview::zsZoomOther) {
      EXPECT_EQ(preview.Zoom(), 100);
    }
    // The fitted zooms depend on the size of the window, so the expected text is formed from the
    // preview's own value and not from a fixed number.
    EXPECT_EQ(mainForm->StatusBar->PanelText(1), ZoomText(preview.Zoom()));
    for (QAction* item : mainForm->ZoomPopupMenu->actions()) {
      // Comparing with the expected item checks both sides at once: that item is checked and the
      // others are not.
      EXPECT_EQ(item->isChecked(), item == step.Checked) << item->text().toStdString();
    }
    EXPECT_TRUE(SameIcon(mainForm->btnZoom->icon(), step.IconOf->icon()));
    EXPECT_EQ(mainForm->btnZoom->toolTip(), step.Hint);
  }

  // At the upper limit only zooming in is off. One step down must turn it on again.
  preview.SetZoom(preview.ZoomMax());
  EXPECT_FALSE(mainForm->btnZoomIn->isEnabled());
  EXPECT_TRUE(mainForm->btnZoomOut->isEnabled());
  mainForm->btnZoomOut->click();
  EXPECT_EQ(preview.Zoom(), preview.ZoomMax() - preview.ZoomStep());
  EXPECT_TRUE(mainForm->btnZoomIn->isEnabled());
}

TEST_F(ReportWindow, PagesAddedBeforeAndAfterTheCurrentPageBecomeCurrent) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  // Kept to follow the old third page as insertions push it along: from place 3 to 4, then to 5.
  const QByteArray third = PageBytes(preview, 3);

  preview.SetCurrentPage(3);
  mainForm->AddPageBeforeCurrentMenuItem->trigger();
  EXPECT_EQ(preview.CurrentPage(), 3);
  EXPECT_EQ(preview.TotalPages(), kReportPages + 1);
  EXPECT_NE(PageBytes(preview, 3), third) << "the new page is current";
  EXPECT_EQ(PageBytes(preview, 4), third);
  EXPECT_EQ(mainForm->StatusBar->PanelText(0), "Page 3 of 15");

  // Page 3 is now the page just inserted. Adding after it must leave it at 3, put the new page at
  // 4 and move the old third page from 4 to 5, 16 pages in all.
  preview.SetCurrentPage(3);
  const QByteArray inserted = PageBytes(preview, 3);
  mainForm->AddPageAfterCurrentMenuItem->trigger();
  EXPECT_EQ(preview.CurrentPage(), 4);
  EXPECT_EQ(PageBytes(preview, 3), inserted);
  EXPECT_EQ(PageBytes(preview, 5), third);
  EXPECT_EQ(mainForm->StatusBar->PanelText(0), "Page 4 of 16");

  // Replacing and editing draw on the current page and leave the others.
  mainForm->ReplaceCurrentMenuItem->trigger();
  // Taken after the replacement and before the edit, so the comparison below shows the change made
  // by the edit alone.
  const QByteArray replaced = PageBytes(preview, 4);
  mainForm->EditCurrentMenuItem->trigger();
  EXPECT_NE(PageBytes(preview, 4), replaced);
  EXPECT_EQ(PageBytes(preview, 5), third);
  mainForm->DeleteCurrent->trigger();
  // Deleting takes the 16 pages down to 15, which is the report plus one added page.
  EXPECT_EQ(preview.TotalPages(), kReportPages + 1);
  EXPECT_EQ(preview.State(), preview::psReady);
}

TEST_F(ReportWindow, MovingCommandsFollowTheCurrentPagesPlace) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  struct Case {
    int Page;
    bool Up;
    bool Down;
  };
  // The first page, one in the middle and the last: Up covers moving to the first place or one up,
  // Down moving one down or to the last place.
  for (const Case& c :
       {Case{1, false, true}, Case{7, true, true}, Case{kReportPages, true, false}}) {
    SCOPED_TRACE(c.Page);
    preview.SetCurrentPage(c.Page);
    // Emitting the signal runs the update the menu does on opening, without showing a popup that
    // would hold the mouse and keyboard.
    emit mainForm->PagePopupMenu->aboutToShow();
    EXPECT_EQ(mainForm->MoveCurrentFirstMenuItem->isEnabled(), c.Up);
    EXPECT_EQ(mainForm->MoveCurrentUpMenuItem->isEnabled(), c.Up);
    EXPECT_EQ(mainForm->MoveCurrentDownMenuItem->isEnabled(), c.Down);
    EXPECT_EQ(mainForm->MoveCurrentLastMenuItem->isEnabled(), c.Down);
    EXPECT_EQ(mainForm->btnPriorPage->isEnabled(), c.Up);
    EXPECT_EQ(mainForm->btnNextPage->isEnabled(), c.Down);
  }

  const QByteArray first = PageBytes(preview, 1);
  const QByteArray second = PageBytes(preview, 2);
  // The menu brings its items up to date as it opens, before one is chosen.
  preview.SetCurrentPage(2);
  // The loop left the items set for page 14, where Move Last is off, and triggering a disabled
  // QAction does nothing. The update for page 2 turns it on.
  emit mainForm->PagePopupMenu->aboutToShow();
  mainForm->MoveCurrentUpMenuItem->trigger();
  EXPECT_EQ(PageBytes(preview, 1), second);
  EXPECT_EQ(PageBytes(preview, 2), first);
  EXPECT_EQ(preview.CurrentPage(), 1) << "the moved page stays current";
  emit mainForm->PagePopupMenu->aboutToShow();
  mainForm->MoveCurrentLastMenuItem->trigger();
  EXPECT_EQ(preview.CurrentPage(), kReportPages);
  // The page that began at place 2 went up to 1 and then to 14, and its bytes prove it is still
  // the same page.
  EXPECT_EQ(PageBytes(preview, kReportPages), second);
}

TEST_F(ReportWindow, GrayscaleToggleShowsItsPanelAndResetZeroesBothSliders) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  EXPECT_FALSE(mainForm->GrayscaleOptionsPanel->isVisible());
  // The button carries image 23 while grayscale is off and image 22 while it is on.
  EXPECT_TRUE(SameIcon(mainForm->btnGrayscale->icon(), ImageList(23)));

  mainForm->btnGrayscale->click();
  EXPECT_TRUE(mainForm->GrayscaleOptionsPanel->isVisible());
  // One click turns grayscale on for the preview and for printing together.
  EXPECT_EQ(preview.Grayscale(),
            (preview::TGrayscaleOptions{preview::gsPreview, preview::gsPrint}));
  EXPECT_TRUE(SameIcon(mainForm->btnGrayscale->icon(), ImageList(22)));
  // One value above zero and one below, different in size, so swapped sliders or a lost sign would
  // show.
  mainForm->Brightness->setValue(30);
  mainForm->Contrast->setValue(-40);
  EXPECT_EQ(preview.GrayBrightness(), 30);
  EXPECT_EQ(preview.GrayContrast(), -40);

  mainForm->btnGrayReset->click();
  // Both the sliders and the engine are checked, since resetting one without the other would leave
  // the panel showing values not in use.
  EXPECT_EQ(mainForm->Brightness->value(), 0);
  EXPECT_EQ(mainForm->Contrast->value(), 0);
  EXPECT_EQ(preview.GrayBrightness(), 0);
  EXPECT_EQ(preview.GrayContrast(), 0);

  mainForm->btnGrayscale->click();
  EXPECT_FALSE(mainForm->GrayscaleOptionsPanel->isVisible());
  EXPECT_EQ(preview.Grayscale(), preview::TGrayscaleOptions{});
  EXPECT_TRUE(SameIcon(mainForm->btnGrayscale->icon(), ImageList(23)));
}

TEST_F(ReportWindow, RichTextComesFromTheFirstArgumentThenBesideTheProgramThenTheDefault) {
  const QString argument = FilePath("argument.rtf");
  WriteRichText(argument, "Text of the argument");
  // A page file is shown as pages, not read as the report's text (whatever its name).
  const QString pageFile = FilePath("pages.rtf");
  QFile pages(pageFile);
  ASSERT_TRUE(pages.open(QIODevice::WriteOnly));
  pages.write("QVPI\x50\x05");
  // Closing writes out the buffered bytes; the file must be complete on disk before the windows
  // below look at it.
  pages.close();
  struct Case {
    QStringList Arguments;
    const char* BesideProgram;  // the name of the file beside the program, if any
    const char* Expected;
  };
  // From the strongest source to the weakest. The first argument wins even with a file beside the
  // program, and a second argument is not used. An argument that is missing or is a page file
  // falls through to the file beside the program, and with neither the default text appears.
  const std::vector<Case> cases = {
      {{argument, "ignored.rtf"}, "ZAZEVIVO.rtf", "Text of the argument"},
      {{}, "ZAZEVIVO.rtf", "Text beside the program"},
      {{FilePath("missing.rtf")}, "ZAZEVIVO.rtf", "Text beside the program"},
      {{pageFile}, "ZAZEVIVO.rtf", "Text beside the program"},
      // Named as the default text names it: found on a file system that tells case apart.
      {{}, "ZazeVivo.rtf", "Text beside the program"},
      {{}, "zazevivo.RTF", "Text beside the program"},
      {{}, nullptr, "The \"ZazeVivo.rtf\" \nfile \ncould not be \nfound!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    // Clears the three spellings, so a file left by an earlier case cannot answer for this one.
    for (const char* name : {"ZAZEVIVO.rtf", "ZazeVivo.rtf", "zazevivo.RTF"}) {
      QFile::remove(FilePath(name));
    }
    if (c.BesideProgram != nullptr) {
      WriteRichText(FilePath(c.BesideProgram), "Text beside the program");
    }
    // The text is in place as soon as the windows are made, so the old ones must go and new ones
    // be built after the files of this case are set up.
    mainForm.reset();
    form1.reset();
    MakeWindows(c.Arguments);
    // Trimmed because the closing \par of the written document can leave a line break at the end.
    EXPECT_EQ(mainForm->RichEdit1->toPlainText().trimmed().toStdString(), c.Expected);
  }
}

// Started on a page file (a double click on it in a file manager), the program shows its pages in
// place of the register; coming back from another window builds the loan's report as always.
TEST_F(ReportWindow, StartedOnAPageFileShowsItsPagesInPlaceOfTheRegister) {
  MakeWindows();
  OpenReportOnLoan(0);
  // The extra page makes the file 15 pages long, so its count cannot be mistaken for that of the
  // 14-page report.
  mainForm->AddPageMenuItem->trigger();
  const QString pageFile = FilePath("Pagarés de Dulvo.ppv");
  mainForm->PrintPreview->SaveToFile(pageFile);
  const QByteArray addedPage = PageBytes(*mainForm->PrintPreview, kReportPages + 1);
  mainForm.reset();
  form1.reset();

  MakeWindows({pageFile});
  mainForm->ShowFirstWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm.get()));
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  // The pages may appear only after further events have run, so the test waits for the count
  // instead of reading it at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.TotalPages() == kReportPages + 1; }))
      << preview.TotalPages() << " pages";
  EXPECT_FALSE(form1->isVisible());
  EXPECT_EQ(PageBytes(preview, kReportPages + 1), addedPage);

  ActivateAgain();
  EXPECT_EQ(preview.TotalPages(), kReportPages) << "the loan's report, built anew";
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// What the window shows of the rich-text page and of a note at twice their size, read back by OCR.
TEST_F(ReportWindow, TheRichTextPageAndANoteReadInThePreview) {
  // Keep this text in ASCII: its UTF-8 bytes are put as they are into a document declared \ansi,
  // where an accented letter would not read as itself.
  const QString text =
      "Condiciones generales del prestamo: el deudor pagara cada cuota en la "
      "fecha de vencimiento indicada.";
  // \fs counts half points, so 28 sets the text at 14 points. The space after it ends the control
  // word and is not part of the text.
  WriteRichText(FilePath("closing.rtf"), ("\\fs28 " + text.toUtf8()).constData());
  MakeWindows({FilePath("closing.rtf")});
  OpenReportOnLoan(0);
  preview::TPreviewControl& preview = *mainForm->PrintPreview;
  ASSERT_EQ(preview.TotalPages(), kReportPages);
  // Only the visible part of the page is grabbed, so the window must be large enough at 200
  // percent to hold the expected lines.
  preview.resize(1400, 1000);
  preview.SetZoom(200);
  const std::pair<int, QString> pages[] = {
      {kReportPages, text},
      {1,
       "Pagaré Número: 1/12 Yo, Ana López , mayor de edad, identificado/a como aparece al pie "
       "de mi firma,"}};
  for (const auto& [pageNo, expected] : pages) {
    preview.SetCurrentPage(pageNo);
    // Lets pending layout and paint work for the new page run before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(quenda::testing::ReadsAs(preview.viewport()->grab().toImage(), expected))
        << "page " << pageNo;
  }
}

TEST_F(ReportWindow, RandomPagesAnswerThatIsNoNumberShowsTheErrorAndAddsNothing) {
  MakeWindows();
  OpenReportOnLoan(0);
  QString title;
  QString label;
  // The lambda runs during the click below, while title and label are still in scope, and they are
  // compared after the dialog has closed.
  AnswerNextDialog<QInputDialog>([&](QInputDialog& dialog) {
    title = dialog.windowTitle();
    label = dialog.labelText();
    EXPECT_EQ(dialog.textValue(), "100");
    dialog.setTextValue("twelve");
    dialog.accept();
  });
  mainForm->btnRandomPages->click();
  EXPECT_EQ(title, "Number of Pages");
  EXPECT_EQ(label, "Enter number of pages to add:");
  // The whole list is compared, so a second message would fail the test too.
  EXPECT_EQ(Messages, QStringList({"'twelve' is not a valid integer value"}));
  EXPECT_EQ(mainForm->PrintPreview->TotalPages(), kReportPages);
  EXPECT_EQ(mainForm->PrintPreview->State(), preview::psReady);
}

TEST_F(ReportWindow, StatusBarTellsWhatTheEngineIsDoing) {
  preview::testing::TPrinterScope printer({std::make_shared<printing::TVirtualPrinter>()});
  MakeWindows();
  OpenReportOnLoan(0);
  TStatusBar& status = *mainForm->StatusBar;
  EXPECT_EQ(status.PanelText(0), "Page 1 of 14");
  EXPECT_EQ(status.PanelText(2), mainForm->PrintPreview->FormName());
  EXPECT_EQ(status.PanelText(3), "Portrait");
  EXPECT_EQ(status.PanelText(4), "1/100 mm");
  EXPECT_EQ(status.PanelText(6), "");
  TakeStatesSeen();

  // Reading the activities also empties the record, so a call lists only the changes since the
  // previous one.
  const auto activities = [this] {
    QStringList texts;
    for (const TStateSeen& seen : TakeStatesSeen()) {
      texts << seen.Activity;
    }
    return texts;
  };
  mainForm->btnUnits->click();
  const auto creating = TakeStatesSeen();
  // Two changes are expected: one on starting, with its text and cursor, and one on becoming
  // ready, with an empty text and no cursor set.
  ASSERT_EQ(creating.size(), 2u);
  EXPECT_EQ(creating[0].Activity, "Creating pages...");
  EXPECT_EQ(creating[0].Cursor, Qt::BusyCursor);
  EXPECT_EQ(creating[1].Activity, "");
  EXPECT_EQ(creating[1].Cursor, std::nullopt);

  ChooseInNextFileDialog(FilePath("pages.ppv"));
  mainForm->btnSave->click();
  const auto saving = TakeStatesSeen();
  ASSERT_EQ(saving.size(), 2u);
  EXPECT_EQ(saving[0].Activity, "Saving pages to file...");
  EXPECT_EQ(saving[0].Cursor, Qt::WaitCursor);
  EXPECT_EQ(saving[1].Cursor, std::nullopt);

  ChooseInNextFileDialog(FilePath("pages.tif"));
  mainForm->btnSaveTIF->click();
  EXPECT_EQ(activities(), QStringList({"Saving pages as multi-frame TIFF...", ""}));

  ChooseInNextFileDialog(FilePath("pages.pdf"));
  mainForm->btnSavePDF->click();
  EXPECT_EQ(activities(), QStringList({"Saving pages as PDF...", ""}));

  // Opens the file saved above, so the saving step has to come first.
  ChooseInNextFileDialog(FilePath("pages.ppv"));
  mainForm->btnOpen->click();
  EXPECT_EQ(activities(), QStringList({"Loading pages from file...", ""}));

  AnswerNextDialog<QDialog>([](QDialog& dialog) { dialog.accept(); });
  mainForm->btnPrint->click();
  EXPECT_EQ(activities(), QStringList({"Printing pages...", ""}));
  EXPECT_EQ(status.PanelText(5), "");
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(ReportWindow, ThumbnailMenuShowsTheListsSettingsAndChangesThem) {
  MakeWindows();
  OpenReportOnLoan(0);
  preview::TThumbnailView& thumbnails = *mainForm->ThumbnailPreview;
  EXPECT_EQ(thumbnails.Zoom(), 15);
  // The items are read only after this signal, which sets them from the thumbnail list's present
  // settings.
  emit mainForm->ThumbViewerPopupMenu->aboutToShow();
  EXPECT_TRUE(mainForm->ReduceThumbnailSizeMenuItem->isEnabled());
  EXPECT_FALSE(mainForm->HotTrackMenuItem->isChecked());
  EXPECT_TRUE(mainForm->ArrangeTopMenuItem->isChecked());
  EXPECT_TRUE(mainForm->ThumbGrayPreview->isChecked());
  EXPECT_TRUE(mainForm->DeleteAllMenuItem->isEnabled());

  mainForm->HotTrackMenuItem->trigger();
  mainForm->MultiSelectMenuItem->trigger();
  mainForm->ArrangeLeftMenuItem->trigger();
  mainForm->ThumbGrayAlways->trigger();
  mainForm->ReduceThumbnailSizeMenuItem->trigger();
  EXPECT_TRUE(thumbnails.HotTrack());
  EXPECT_TRUE(thumbnails.MultiSelect());
  EXPECT_EQ(thumbnails.Arrangement(), preview::iaLeft);
  EXPECT_EQ(thumbnails.Grayscale(), preview::tgsAlways);
  EXPECT_EQ(thumbnails.Zoom(), 14);

  // At zoom 1 the list is not to be reduced further, and with the pages deleted there is nothing
  // left to delete, so both commands must show as off.
  thumbnails.SetZoom(1);
  mainForm->DeleteAllMenuItem->trigger();
  emit mainForm->ThumbViewerPopupMenu->aboutToShow();
  EXPECT_FALSE(mainForm->ReduceThumbnailSizeMenuItem->isEnabled());
  EXPECT_TRUE(mainForm->HotTrackMenuItem->isChecked());
  EXPECT_TRUE(mainForm->MultiSelectMenuItem->isChecked());
  EXPECT_TRUE(mainForm->ArrangeLeftMenuItem->isChecked());
  EXPECT_TRUE(mainForm->ThumbGrayAlways->isChecked());
  EXPECT_FALSE(mainForm->DeleteAllMenuItem->isEnabled());
}

TEST_F(ReportWindow, ProgressPanelShowsThePartDoneWhileTheEngineWorks) {
  preview::testing::TPrinterScope printer({std::make_shared<printing::TVirtualPrinter>()});
  MakeWindows();
  OpenReportOnLoan(0);
  QStringList progress;
  auto handler = mainForm->PrintPreview->OnProgress;
  mainForm->PrintPreview->OnProgress = [&](preview::TPreviewControl& sender, int done, int total) {
    // The window's handler writes the panel, so it must run before the text is read; the other way
    // round the list would lag one step behind.
    handler(sender, done, total);
    progress << mainForm->StatusBar->PanelText(5);
  };
  AnswerNextDialog<QDialog>([](QDialog& dialog) { dialog.accept(); });
  mainForm->btnPrint->click();
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.back(), "100.0%");
  // Halfway through the 14 pages, 50 percent, must have been shown, so the panel does not just
  // jump to the end.
  EXPECT_TRUE(progress.contains(ProgressText(7, 14))) << progress.join(' ').toStdString();
}

}  // namespace
}  // namespace quenda::report_window::testing
