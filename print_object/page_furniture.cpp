// TPageFurniture: the header and footer lines and boxes written on every page as it is closed,
// and the page number, which the replay writes again with each page's own number.

#include "print_object/page_furniture.h"

#include <stdexcept>

#include "platform/printing/printer.h"
#include "print_object/brush_keeper.h"
#include "print_object/page_number_format.h"
#include "print_object/print_errors.h"

namespace quenda::print_object {

TPageFurniture::TPageFurniture(const TPrintTarget& target, TPageGeometry& geometry,
                               TTextWriter& text, TGraphicsPainter& graphics,
                               printing::TPrinter& printer, TPrintWindows& windows)
    : FTarget(target),
      FGeometry(geometry),
      FText(text),
      FGraphics(graphics),
      FPrinter(printer),
      FWindows(windows) {}

// --- Settings ---------------------------------------------------------------------------------

void TPageFurniture::SetAreaLine(TArea area, std::int32_t Line, Single YPosition,
                                 const QString& Text, Word Alignment, const gdi::vcl::TFont& Font) {
  if (!FTarget.PrintingOK || Line < 1 || Line > kAreaLines)
    return;
  THeaderFooterLine& line = (area == TArea::Header ? Header : Footer)[Line - 1];
  line.Text = Text.left(kMaxAreaText);
  line.YPosition = YPosition;
  line.Alignment = Alignment;
  if (!line.Font)
    line.Font = std::make_unique<gdi::vcl::TFont>();
  line.Font->Assign(Font);
  if (!FTarget.DryRun)
    return;
  const Single inches = FGeometry.ToInches(YPosition, TAxis::Vertical);
  const Word size = ToWord(Font.Size());
  if (area == TArea::Header)
    FTarget.Pages().StoreHeaderInf(Line, inches, Text, Alignment, Font.Name(), size, Font.Style(),
                                   Font.Color());
  else
    FTarget.Pages().StoreFooterInf(Line, inches, Text, Alignment, Font.Name(), size, Font.Style(),
                                   Font.Color());
}

gdi::vcl::TFont TPageFurniture::CanvasColouredFont(const QString& name, Word size,
                                                   gdi::vcl::TFontStyles style) const {
  return MakeFont(name, size, style, FTarget.Canvas().Font().Color());
}

void TPageFurniture::SetHeaderInformation(std::int32_t Line, Single YPosition, const QString& Text,
                                          Word Alignment, const QString& FontName, Word FontSize,
                                          gdi::vcl::TFontStyles FontStyle) {
  if (FTarget.PrintingOK)
    SetAreaLine(TArea::Header, Line, YPosition, Text, Alignment,
                CanvasColouredFont(FontName, FontSize, FontStyle));
}

void TPageFurniture::SetFooterInformation(std::int32_t Line, Single YPosition, const QString& Text,
                                          Word Alignment, const QString& FontName, Word FontSize,
                                          gdi::vcl::TFontStyles FontStyle) {
  if (FTarget.PrintingOK)
    SetAreaLine(TArea::Footer, Line, YPosition, Text, Alignment,
                CanvasColouredFont(FontName, FontSize, FontStyle));
}

void TPageFurniture::SetHeaderInfo(std::int32_t Line, Single YPosition, const QString& Text,
                                   Word Alignment, const gdi::vcl::TFont& Font) {
  SetAreaLine(TArea::Header, Line, YPosition, Text, Alignment, Font);
}

void TPageFurniture::SetFooterInfo(std::int32_t Line, Single YPosition, const QString& Text,
                                   Word Alignment, const gdi::vcl::TFont& Font) {
  SetAreaLine(TArea::Footer, Line, YPosition, Text, Alignment, Font);
}

void TPageFurniture::SetAreaDimensions(TArea area, const TAreaCoordinates& coordinates,
                                       bool record) {
  if (!FTarget.PrintingOK)
    return;
  (area == TArea::Header ? HeaderCoordinates : FooterCoordinates) = coordinates;
  if (!(record && FTarget.DryRun))
    return;
  const auto& [x, y, x1, y1, boxed, shade, width] = coordinates;
  const Single left = FGeometry.ToInches(x, TAxis::Horizontal);
  const Single top = FGeometry.ToInches(y, TAxis::Vertical);
  const Single right = FGeometry.ToInches(x1, TAxis::Horizontal);
  const Single bottom = FGeometry.ToInches(y1, TAxis::Vertical);
  if (area == TArea::Header)
    FTarget.Pages().StoreHeaderDim(left, top, right, bottom, boxed, width, shade);
  else
    FTarget.Pages().StoreFooterDim(left, top, right, bottom, boxed, width, shade);
}

void TPageFurniture::SetHeaderDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                         bool Boxed, Word LineWidth, Word Shading) {
  SetAreaDimensions(TArea::Header,
                    {XTop, YTop, XBottom, YBottom, Boxed, GreyLevel(Shading), LineWidth}, true);
}

void TPageFurniture::SetFooterDimensions(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                         bool Boxed, Word LineWidth, Word Shading) {
  SetAreaDimensions(TArea::Footer,
                    {XTop, YTop, XBottom, YBottom, Boxed, GreyLevel(Shading), LineWidth}, true);
}

void TPageFurniture::SetHeaderDim(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  bool Boxed, Word LineWidth, gdi::vcl::TColor Shading) {
  SetAreaDimensions(TArea::Header, {XTop, YTop, XBottom, YBottom, Boxed, Shading, LineWidth},
                    false);
}

void TPageFurniture::SetFooterDim(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                  bool Boxed, Word LineWidth, gdi::vcl::TColor Shading) {
  SetAreaDimensions(TArea::Footer, {XTop, YTop, XBottom, YBottom, Boxed, Shading, LineWidth},
                    false);
}

void TPageFurniture::SetPageNumberSettings(Single YPosition, const QString& Text, Word Alignment,
                                           bool IncludeTotal, const gdi::vcl::TFont& Font) {
  PageNumber.Text = Text.left(kMaxAreaText);
  PageNumber.YPosition = YPosition;
  PageNumber.Alignment = Alignment;
  if (!PageNumber.Font)
    PageNumber.Font = std::make_unique<gdi::vcl::TFont>();
  PageNumber.Font->Assign(Font);
  PageNumber.ShowTotalPages = IncludeTotal;
  if (FTarget.DryRun)
    FTarget.Pages().StorePageNumber(FGeometry.ToInches(YPosition, TAxis::Vertical), Text, Alignment,
                                    IncludeTotal, Font.Name(), ToWord(Font.Size()), Font.Style(),
                                    Font.Color());
}

void TPageFurniture::SetPageNumberInformation(Single YPosition, const QString& Text, Word Alignment,
                                              bool IncludeTotal, const QString& FontName,
                                              Word FontSize, gdi::vcl::TFontStyles FontStyle) {
  if (FTarget.PrintingOK)
    SetPageNumberSettings(YPosition, Text, Alignment, IncludeTotal,
                          CanvasColouredFont(FontName, FontSize, FontStyle));
}

void TPageFurniture::SetPageNumberInfo(Single YPosition, const QString& Text, Word Alignment,
                                       bool IncludeTotal, const gdi::vcl::TFont& Font) {
  if (FTarget.PrintingOK)
    SetPageNumberSettings(YPosition, Text, Alignment, IncludeTotal, Font);
}

void TPageFurniture::ClearAreas() {
  for (auto* lines : {&Header, &Footer}) {
    for (THeaderFooterLine& line : *lines) {
      line.Text.clear();
      line.Font.reset();
    }
  }
  PageNumber.Text.clear();
  PageNumber.Font.reset();
}

void TPageFurniture::ClearForRun() {
  for (auto* lines : {&Header, &Footer}) {
    for (THeaderFooterLine& line : *lines)
      line.Text.clear();
  }
  for (TAreaCoordinates* area : {&HeaderCoordinates, &FooterCoordinates}) {
    area->Boxed = false;
    area->Shading = 0;
  }
  PageNumber.Text.clear();
}

// --- Writing ----------------------------------------------------------------------------------

void TPageFurniture::WriteArea(TArea area) {
  if (!FTarget.PrintingOK)
    return;
  const bool footer = area == TArea::Footer;
  const TAreaCoordinates& box = footer ? FooterCoordinates : HeaderCoordinates;
  const bool paging = FGeometry.AutomaticPaging();
  if (footer) {
    // A footer sits below the detail area and must never break the page.
    FText.SaveCurrentFont();
    FGeometry.SetAutomaticPaging(false);
  }
  if (box.Boxed) {
    if (box.Shading > 0)
      FGraphics.DrawBoxShade(box.XTop, box.YTop, box.XBottom, box.YBottom, box.LineWidth,
                             box.Shading);
    else
      FGraphics.DrawBox(box.XTop, box.YTop, box.XBottom, box.YBottom, box.LineWidth);
  }
  if (!footer)
    FText.SaveCurrentFont();
  for (const THeaderFooterLine& line : footer ? Footer : Header) {
    if (line.Text.isEmpty())
      continue;
    FText.SetFontInfo(*line.Font);
    const std::int32_t w = FTarget.Canvas().TextWidth(line.Text);
    Single x = 0;
    switch (line.Alignment) {
      case TTextWriter::kLeftAligned:
        x = box.XTop;
        break;
      case TTextWriter::kCentred:
        if (FGeometry.Measurement() == mtPixels)
          x = static_cast<Single>(TruncToInt32(box.XTop + (box.XBottom - box.XTop) / 2)) -
              static_cast<Single>(w) / 2;
        else
          x = box.XTop + (box.XBottom - box.XTop) / 2 -
              (FGeometry.Measurement() == mtMM ? FGeometry.PixelsToMMHorizontal(w / 2)
                                               : FGeometry.PixelsToInchesHorizontal(w / 2));
        break;
      case TTextWriter::kRightAligned:
        x = box.XBottom - (FGeometry.Measurement() == mtPixels ? static_cast<Single>(w)
                           : FGeometry.Measurement() == mtMM
                               ? FGeometry.PixelsToMMHorizontal(w)
                               : FGeometry.PixelsToInchesHorizontal(w));
        break;
      default:
        continue;
    }
    FText.WriteLine(x, line.YPosition, line.Text);
  }
  FText.RestoreCurrentFont();
  if (footer)
    FGeometry.SetAutomaticPaging(paging);
}

void TPageFurniture::WriteHeader() {
  WriteArea(TArea::Header);
}

void TPageFurniture::WriteFooter() {
  WriteArea(TArea::Footer);
}

QString TPageFurniture::PageNumberText(std::int32_t page) const {
  std::optional<QString> formatted = FormatWithInteger(PageNumber.Text, page);
  if (!formatted)
    throw std::invalid_argument("page number format");
  QString text = *std::move(formatted);
  if (PageNumber.ShowTotalPages)
    text += QStringLiteral(" of ") + QString::number(FTarget.TotalPages());
  return text;
}

void TPageFurniture::WritePageNumber() {
  if (!FTarget.PrintingOK || !PageNumbering || PageNumber.Text.isEmpty())
    return;
  QString text;
  try {
    text = PageNumberText(CurrentPageNumber());
  } catch (const std::invalid_argument&) {
    FWindows.ShowError(QStringLiteral("Error in page number formatting."));
    return;
  }
  FText.SaveCurrentFont();
  FText.SetFontInfo(*PageNumber.Font);
  const bool paging = FGeometry.AutomaticPaging();
  FGeometry.SetAutoPaging(false);
  if (FTarget.DryRun)
    FTarget.Pages().StoreGeneral(commWritePage);
  switch (PageNumber.Alignment) {
    case TTextWriter::kLeftAligned:
      // The left margin in the caller's unit, as WriteLine takes it.
      FText.WriteLine(FGeometry.FromInches(FGeometry.LeftMarginInches(), TAxis::Horizontal),
                      PageNumber.YPosition, text);
      break;
    case TTextWriter::kCentred:
      FText.WriteLineCenter(PageNumber.YPosition, text);
      break;
    case TTextWriter::kRightAligned:
      FText.WriteLineRight(PageNumber.YPosition, text);
      break;
    default:
      break;
  }
  FGeometry.SetAutoPaging(paging);
  FText.RestoreCurrentFont();
}

void TPageFurniture::WritePageFurniture() {
  WriteHeader();
  WriteFooter();
  WritePageNumber();
}

std::int32_t TPageFurniture::CurrentPageNumber() {
  if (FTarget.PreviewMode && FTarget.PreviewWindow())
    return FTarget.PreviewWindow()->GetPageNumber();
  return FPrinter.PageNumber();
}

std::int32_t TPageFurniture::GetPageNumber() {
  if (FTarget.ImagePrinting || !FTarget.PrintingOK)
    return -1;
  return CurrentPageNumber();
}

// --- Replay -----------------------------------------------------------------------------------

std::int32_t TPageFurniture::ReplayPageNumber(const TMWPageList& page, std::int32_t index,
                                              std::int32_t pageNumber) {
  std::int32_t next = index + 1;
  const auto nextIs = [&](CommandSet kind) {
    const TMWPrintCommand* command = page.Get(next);
    return command != nullptr && command->Command() == kind;
  };
  const auto applyMeasure = [&] {
    if (nextIs(commMeasure))
      FGeometry.SetMeasure(
          static_cast<MeasureType>(static_cast<const TMWMeasure&>(*page.Get(next++)).Value()));
  };
  if (nextIs(commTab))
    FGeometry.SetTab(static_cast<const TMWTab&>(*page.Get(next++)).Tab());
  applyMeasure();
  if (nextIs(commSetY))
    FGeometry.SetYPosition(static_cast<const TMWSetY&>(*page.Get(next++)).yPosition());
  applyMeasure();
  if (!nextIs(commText))
    throw std::logic_error("The page number's text is missing after its marker.");
  const auto& recorded = static_cast<const TMWText&>(*page.Get(next));
  const TBrushKeeper brushKeeper(FTarget.Canvas());
  FTarget.Canvas().Brush().SetColor(recorded.BrushColor());
  FText.WriteLine(recorded.X(), recorded.Y(), PageNumberText(pageNumber));
  return next;
}

}  // namespace quenda::print_object
