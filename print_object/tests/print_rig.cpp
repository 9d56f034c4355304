/*
 * Lets a test run a print without a window or a device and then read what was recorded and drawn.
 * A listener registered at static initialisation gives each test its own windows, which the
 * helpers fetch through TestWindows(). InstallPrinter swaps the global printer, and
 * UseReplayingPreview makes the windows hand out a preview that, once shown, replays the recorded
 * pages into the test's vector and may then print them. Recorded pages can be read only while the
 * run is open.
 */
#include "print_object/tests/print_rig.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/gdi/font_substitutions.h"
#include "platform/printing/printer.h"
#include "print_object/print_run.h"

namespace quenda::print_object::testing {
namespace {

// A progress that reports each position it is given to the test windows.
class TRecordedProgress : public TProgressState {
 public:
  explicit TRecordedProgress(TTestWindows& windows) : FWindows(windows) {
    FWindows.Progress = this;
  }
  ~TRecordedProgress() override {
    // A later progress may have registered itself meanwhile; then the pointer is not this one's to
    // clear.
    if (FWindows.Progress == this)
      FWindows.Progress = nullptr;
  }
  void SetDisplayText(const QString& text) override {
    FWindows.ProgressTexts.push_back(text);
    TProgressState::SetDisplayText(text);
  }
  void UpdateBar(std::int32_t position) override {
    FWindows.ProgressPositions.push_back(position);
    TProgressState::UpdateBar(position);
  }

 private:
  TTestWindows& FWindows;
};

// Installs fresh test windows as every test starts.
class TFreshWindows : public ::testing::EmptyTestEventListener {
  // Runs before the fixture is constructed, so fixture members may already bind to the windows;
  // OnTestEnd runs after it is destroyed.
  void OnTestStart(const ::testing::TestInfo&) override {
    SetPrintWindows(std::make_unique<TTestWindows>());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { SetPrintWindows(nullptr); }
};

// The variable exists for its initialiser, which registers the listener before the tests run; the
// listener list takes ownership of the raw pointer.
[[maybe_unused]] const bool kFreshWindowsListened = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshWindows);
  return true;
}();

}  // namespace

std::unique_ptr<TPreviewSurface> TTestWindows::MakePreview() {
  return Preview ? Preview() : TWindowlessRun::MakePreview();
}

std::unique_ptr<TProgressDisplay> TTestWindows::MakeProgress() {
  return std::make_unique<TRecordedProgress>(*this);
}

bool TTestWindows::ExecutePrintDialog(printing::TPrinter&, TPageRange& range) {
  OfferedRanges.push_back(range);
  if (!ChosenPages)
    return false;
  // {0, 0} accepts the offered range untouched; {2, 3} would choose pages 2 to 3.
  if (ChosenPages->first != 0) {
    range.FromPage = ChosenPages->first;
    range.ToPage = ChosenPages->second;
  }
  return true;
}

TTestWindows& TestWindows() {
  auto* windows = dynamic_cast<TTestWindows*>(&InstalledPrintWindows());
  if (windows == nullptr)
    throw std::logic_error("the test windows are not installed");
  return *windows;
}

printing::TVirtualPrinterSetup SixHundredDpiPrinter(std::int16_t color) {
  printing::TVirtualPrinterSetup setup;
  setup.PixelsPerInchX = 600;
  setup.PixelsPerInchY = 600;
  setup.UnprintableMargins = QMargins(120, 150, 90, 60);
  setup.InitialMode.Fields = printing::TDeviceMode::dmPaperSize |
                             printing::TDeviceMode::dmOrientation | printing::TDeviceMode::dmColor;
  setup.InitialMode.PaperSize = 1;
  setup.InitialMode.Orientation = printing::TDeviceMode::kPortrait;
  setup.InitialMode.Color = color;
  return setup;
}

printing::TVirtualPrinter& InstallPrinter(const printing::TVirtualPrinterSetup& setup) {
  auto device = std::make_shared<printing::TVirtualPrinter>(setup);
  // Stays valid while this printer is installed, since the global printer then holds the device;
  // the next InstallPrinter may end it.
  printing::TVirtualPrinter& printer = *device;
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(
      std::vector<std::shared_ptr<printing::TPrinterDevice>>{device}, 0));
  return printer;
}

void TReplayingPreview::ShowModal(TMWPrintObject& printObject) {
  const TMWPages& pages = *PrintRun().ReportPages;
  printObject.SetScale(1.0f);
  for (std::int32_t page = 1; page <= pages.Count(); ++page) {
    gdi::vcl::TBitmap& image = GetCurrentPage();
    ClearPageImage();
    printObject.SetPrnPrinter(image);
    printObject.PrintPage(*pages.Get(page), page);
    // A deep copy, because the page image is cleared for the next page.
    FPages.push_back(image.Image().copy());
  }
  if (FPrint)
    printObject.PrintFromPreview();
}

void UseReplayingPreview(TMWPrintObject& printObject, std::vector<QImage>& pages, bool print) {
  gdi::InstallFontSubstitutions();
  // Captures the caller's vector by reference, so it must outlive the runs; later runs append to
  // it.
  TestWindows().Preview = [&pages, print] {
    return std::make_unique<TReplayingPreview>(pages, print);
  };
  printObject.SetPreview(true);
}

const TMWPageList& RecordedPage(std::int32_t number) {
  return *PrintRun().ReportPages->Get(number);
}

std::vector<CommandSet> KindsOf(const TMWPageList& page) {
  std::vector<CommandSet> kinds;
  for (std::int32_t i = 1; i <= page.Count(); ++i)
    kinds.push_back(page.Get(i)->Command());
  return kinds;
}

std::vector<QString> TextsOf(const TMWPageList& page) {
  std::vector<QString> texts;
  for (std::int32_t i = 1; i <= page.Count(); ++i) {
    if (page.Get(i)->Command() == commText)
      texts.push_back(static_cast<const TMWText*>(page.Get(i))->Text());
  }
  return texts;
}

const TMWText& LastText(const TMWPageList& page) {
  for (std::int32_t i = page.Count(); i >= 1; --i) {
    if (page.Get(i)->Command() == commText)
      return *static_cast<const TMWText*>(page.Get(i));
  }
  throw std::logic_error("the page has no text");
}

QRect BoxOf(const QImage& image, QColor color) {
  // Starts null, and uniting a null rectangle with a pixel gives that pixel; with no exact match
  // the result stays empty, which the tests check with isEmpty().
  QRect box;
  const QRgb wanted = color.rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted)
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace quenda::print_object::testing
