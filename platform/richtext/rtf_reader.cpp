/*
 * Reads rich text into a document by walking its tokens with a stack of group states. Opening a
 * group copies the current state and closing it drops the copy, so formatting and destination
 * changes end with their group. Text gathers in pending buffers and is flushed before anything
 * that could change its meaning; from there it goes to the document builder, the font table or the
 * colour table, as the current destination says. A wrong start, too deep nesting, an oversized
 * input or a file that cannot be opened throws ERtfError, while a truncated file or an unusable
 * picture only adds a warning.
 */
#include "platform/richtext/rtf_reader.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/richtext/code_page.h"
#include "platform/richtext/rtf_document_builder.h"
#include "platform/richtext/rtf_formatting.h"
#include "platform/richtext/rtf_picture.h"
#include "platform/richtext/rtf_tokenizer.h"

namespace quenda::richtext {

namespace {

// 22 inches at 1440 twips each, or 31680 twips.
constexpr int kMaxLengthTwips = 22 * 1440;
// Far more fonts than any document uses; more are damage, and each costs a lookup.
constexpr std::size_t kMaxFonts = 4096;

// Where the text of a group goes. Skip drops it, and groups opened inside inherit that.
enum class TDestination { Text, Skip, FontTable, ColorTable, Picture };

// What a group inherits from its parent and gives up when it closes. Properties that must outlive
// a group, such as the tables, are kept in the reader.
struct TGroupState {
  TDestination Destination = TDestination::Text;
  TRtfCharProps Char;
  TRtfParaProps Para;
  int UnicodeSkip = 1;         // \uc: fallback characters after each \u
  bool InUnicodePair = false;  // inside \upr, whose \ud half is read
};

// Destinations whose text is not part of the document.
bool IsSkippedDestination(std::string_view word) {
  // The comparison is exact and case-sensitive. \nonshppict is listed because it holds a second
  // copy of a picture already given by \shppict, and \falt and \panose because their text would
  // otherwise end up in the font's name.
  static const std::string_view kWords[] = {"info",
                                            "stylesheet",
                                            "header",
                                            "headerl",
                                            "headerr",
                                            "headerf",
                                            "footer",
                                            "footerl",
                                            "footerr",
                                            "footerf",
                                            "fldinst",
                                            "footnote",
                                            "annotation",
                                            "pgdsctbl",
                                            "listtable",
                                            "listoverridetable",
                                            "revtbl",
                                            "rsidtbl",
                                            "xmlnstbl",
                                            "filetbl",
                                            "themedata",
                                            "colorschememapping",
                                            "latentstyles",
                                            "datastore",
                                            "generator",
                                            "pn",
                                            "pntxta",
                                            "pntxtb",
                                            "nonshppict",
                                            "template",
                                            "docvar",
                                            "userprops",
                                            "xe",
                                            "tc",
                                            "txe",
                                            "background",
                                            "objdata",
                                            "objclass",
                                            "bkmkstart",
                                            "bkmkend",
                                            "nesttableprops",
                                            "fchars",
                                            "lchars",
                                            "atnid",
                                            "atnauthor",
                                            "private",
                                            "mmathPr",
                                            "defchp",
                                            "defpap",
                                            "wgrffmtfilter",
                                            "pgptbl",
                                            "ftnsep",
                                            "ftnsepc",
                                            "aftnsep",
                                            "aftnsepc",
                                            "picprop",
                                            "blipuid",
                                            "falt",
                                            "panose",
                                            "fontemb",
                                            "fontfile"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Control words that stand for one character.
std::optional<char16_t> SpecialCharacter(std::string_view word) {
  // \line becomes the line separator, which Qt shows as a line break within the same paragraph,
  // and \nestcell becomes a tab, so the cells of a nested table stay apart as text.
  static const std::unordered_map<std::string_view, char16_t> kCharacters = {
      {"tab", u'\t'},           {"emdash", u'\u2014'},    {"endash", u'\u2013'},
      {"bullet", u'\u2022'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
      {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
      {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},   {"zwj", u'\u200D'},
      {"zwnj", u'\u200C'},      {"zwbo", u'\u200B'},      {"zwnbo", u'\uFEFF'},
      {"ltrmark", u'\u200E'},   {"rtlmark", u'\u200F'},   {"line", u'\u2028'},
      {"nestcell", u'\t'}};
  const auto found = kCharacters.find(word);
  if (found == kCharacters.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Control symbols that stand for text: a no-break space, a non-breaking hyphen, a soft hyphen, and
// the three characters that must be escaped because rich text uses them as syntax.
std::optional<char16_t> SpecialSymbol(char symbol) {
  switch (symbol) {
    case '~':
      return u'\u00A0';
    case '_':
      return u'\u2011';
    case '-':
      return u'\u00AD';
    case '\\':
    case '{':
    case '}':
      return static_cast<char16_t>(symbol);
    default:
      return std::nullopt;
  }
}

// Holds the state of one reading. The token stream is used up by Read, so an object serves for a
// single call.
class TRtfReader {
 public:
  TRtfReader(std::span<const std::uint8_t> data, const TRtfLimits& limits)
      : FTokens(data), FLimits(limits) {}

  TRtfDocument Read();

 private:
  // Needs an open group; Read pushes the first state before anything asks for it.
  TGroupState& State() { return FStack.back(); }
  bool Skipping() const { return FStack.back().Destination == TDestination::Skip; }

  void OpenGroup(const TRtfToken& token);
  // False when the outermost group closed: the document is complete.
  bool CloseGroup();
  void AddBytes(const TRtfToken& token, std::span<const std::uint8_t> bytes);
  void AddUnicode(std::int32_t value);
  void FlushText();
  void ControlWord(const TRtfToken& token);
  bool DestinationWord(const TRtfToken& token);
  bool CharacterWord(const std::string& word, bool hasValue, int value);
  bool ParagraphWord(const std::string& word, bool hasValue, int value);
  bool PictureWord(const std::string& word, int value);
  void FontTableWord(const std::string& word, int value);
  void ColorTableWord(const std::string& word, int value);
  void DocumentWord(const std::string& word, int value);
  // The font table entry being read, if the table had room for it.
  TRtfFont* CurrentFont();
  void AddFontName(const QString& text);
  void AddColorText(const QString& text);
  void FinishPicture();
  void Warn(std::int64_t offset, const QString& what);

  TRtfTokenizer FTokens;
  TRtfLimits FLimits;
  std::vector<TGroupState> FStack;
  // Properties for the text after the last \par. They are saved when the outermost group closes,
  // since its state is gone by the time the builder finishes.
  TRtfParaProps FLastPara;
  TRtfTables FTables;
  TCodePageDecoder FDecoder;
  TRtfDocumentBuilder FBuilder;
  QStringList FWarnings;

  // Text waiting to be written with the current formatting: bytes in the current code page,
  // then decoded text.
  QByteArray FPendingBytes;
  // Text here always comes before FPendingBytes in the document: AddUnicode decodes the waiting
  // bytes into it before adding its own character.
  QString FPendingText;
  int FUnicodeFallbackLeft = 0;
  int FFootnotes = 0;
  // Set by \* and used up by the next control word, which may name a destination that readers are
  // free to ignore.
  bool FNextIsOptionalDestination = false;

  // The font table entry being read.
  int FFontNumber = 0;
  QString FFontName;
  // The colour table entry being read.
  std::optional<QColor> FColor;

  std::optional<TRtfPicture> FPicture;
  // Stack size when \pict was met. The picture is complete once the stack is smaller than this.
  std::size_t FPictureDepth = 0;
  std::int64_t FPictureOffset = 0;
};

// Checks for the {\rtf opening, then handles tokens until the outermost group closes or the data
// ends. Whatever follows the closing brace of the outermost group is not read.
TRtfDocument TRtfReader::Read() {
  TRtfToken token = FTokens.Next();
  // Blank text before the first brace is tolerated; anything else there means the file is not rich
  // text.
  while (token.Kind == TRtfTokenKind::Text &&
         std::all_of(token.Bytes.begin(), token.Bytes.end(),
                     [](std::uint8_t c) { return c == ' ' || c == '\t'; })) {
    token = FTokens.Next();
  }
  if (token.Kind != TRtfTokenKind::GroupOpen) {
    throw ERtfError(token.Offset, "not rich text: the file does not start with {\\rtf");
  }
  const TRtfToken version = FTokens.Next();
  if (version.Kind != TRtfTokenKind::ControlWord || version.Word != "rtf") {
    throw ERtfError(version.Offset, "not rich text: the file does not start with {\\rtf");
  }
  // The outermost group gets a default state here, because OpenGroup can only copy an existing
  // one.
  FStack.emplace_back();
  bool open = true;
  while (open) {
    token = FTokens.Next();
    if (token.Kind != TRtfTokenKind::Text && token.Kind != TRtfTokenKind::HexByte &&
        !(token.Kind == TRtfTokenKind::ControlWord && token.Word == "u")) {
      FlushText();
    }
    if (token.Kind != TRtfTokenKind::Text && token.Kind != TRtfTokenKind::HexByte &&
        token.Kind != TRtfTokenKind::Binary) {
      FUnicodeFallbackLeft = 0;
    }
    switch (token.Kind) {
      // A truncated file still yields a document with what was read up to here.
      case TRtfTokenKind::End:
        Warn(token.Offset,
             QStringLiteral("the file ends inside %1 open groups").arg(FStack.size()));
        open = false;
        break;
      case TRtfTokenKind::GroupOpen:
        OpenGroup(token);
        break;
      case TRtfTokenKind::GroupClose:
        open = CloseGroup();
        break;
      case TRtfTokenKind::Text:
        AddBytes(token, token.Bytes);
        break;
      case TRtfTokenKind::HexByte:
        AddBytes(token, std::span<const std::uint8_t>(&token.Byte, 1));
        break;
      case TRtfTokenKind::Binary:
        // Binary data counts as a single fallback character, however long it is.
        if (FUnicodeFallbackLeft > 0) {
          --FUnicodeFallbackLeft;
        } else if (State().Destination == TDestination::Picture && FPicture) {
          FPicture->AddBinary(token.Bytes, FLimits.MaxPictureBytes);
        }
        break;
      case TRtfTokenKind::ControlSymbol:
      case TRtfTokenKind::ControlWord:
        ControlWord(token);
        break;
    }
  }
  // Groups remain only when the data ended early. On a regular end CloseGroup has already emptied
  // the stack and saved the last paragraph's properties.
  if (!FStack.empty()) {
    FlushText();
    FLastPara = State().Para;
  }
  return {FBuilder.Finish(FLastPara), FWarnings};
}

void TRtfReader::Warn(std::int64_t offset, const QString& what) {
  FWarnings.append(QStringLiteral("offset %1: %2").arg(offset).arg(what));
}

void TRtfReader::OpenGroup(const TRtfToken& token) {
  // The outermost group counts as one level, so with a MaxDepth of 100 the 101st open group
  // throws. This bounds the memory that a run of opening braces can claim.
  if (static_cast<int>(FStack.size()) >= FLimits.MaxDepth) {
    throw ERtfError(token.Offset,
                    "groups are nested more than " + std::to_string(FLimits.MaxDepth) + " deep");
  }
  FStack.push_back(FStack.back());
}

// Read has flushed the pending text by now, so the closing group's state is no longer needed for
// it.
bool TRtfReader::CloseGroup() {
  const TDestination closing = State().Destination;
  // An entry without its semicolon, as in {\f0 Arial}, still has its name waiting; a semicolon is
  // supplied to store it.
  if (closing == TDestination::FontTable && !FFontName.isEmpty()) {
    AddFontName(QStringLiteral(";"));
  }
  if (FStack.size() == 1) {
    FLastPara = State().Para;  // the last paragraph's properties, when no \par ends it
  }
  FStack.pop_back();
  // Checked after the pop, so that FinishPicture sees the state of the group around the picture. A
  // \pict met at depth 3 is finished when the stack falls to 2.
  if (FPicture && FStack.size() < FPictureDepth) {
    FinishPicture();
  }
  return !FStack.empty();
}

void TRtfReader::AddBytes(const TRtfToken& token, std::span<const std::uint8_t> bytes) {
  if (FUnicodeFallbackLeft > 0) {
    const std::size_t dropped =
        std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(FUnicodeFallbackLeft));
    FUnicodeFallbackLeft -= static_cast<int>(dropped);
    bytes = bytes.subspan(dropped);
  }
  if (bytes.empty()) {
    return;
  }
  switch (State().Destination) {
    case TDestination::Skip:
      return;
    case TDestination::Picture:
      // Picture data comes as plain text tokens of hexadecimal digits; a \'hh byte here is
      // ignored.
      if (FPicture && token.Kind == TRtfTokenKind::Text) {
        FPicture->AddHexDigits(bytes, FLimits.MaxPictureBytes);
      }
      return;
    case TDestination::Text:
      // Hidden text is dropped on arrival, as the Qt formats built from these properties carry no
      // hidden flag.
      if (State().Char.Hidden) {
        return;
      }
      break;
    case TDestination::FontTable:
    case TDestination::ColorTable:
      break;
  }
  FPendingBytes.append(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size()));
}

void TRtfReader::AddUnicode(std::int32_t value) {
  // Values above 32767 are written negative; what lies outside 16 bits is damage.
  const std::int32_t code = value < 0 ? value + 65536 : value;
  const char16_t unit = code < 0 || code > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(code);
  // Set before the early return, because the fallback of a hidden character must be dropped as
  // well.
  FUnicodeFallbackLeft = State().UnicodeSkip;
  if (Skipping() || State().Destination == TDestination::Picture ||
      (State().Destination == TDestination::Text && State().Char.Hidden)) {
    return;
  }
  // Bytes that came before this character are decoded first, which keeps the order of the text.
  if (!FPendingBytes.isEmpty()) {
    FPendingText +=
        FDecoder.Decode({reinterpret_cast<const std::uint8_t*>(FPendingBytes.constData()),
                         static_cast<std::size_t>(FPendingBytes.size())},
                        FTables.CodePageOf(State().Char));
    FPendingBytes.clear();
  }
  FPendingText.append(QChar(unit));
}

// Writes the pending run to the current destination. It must be called before the state changes,
// since the code page, the formatting and the destination are taken from the state at this moment.
void TRtfReader::FlushText() {
  if (FPendingBytes.isEmpty() && FPendingText.isEmpty()) {
    return;
  }
  // Body text follows its font's code page. In the tables the current font says nothing about the
  // text, so the document's page is used.
  const int codePage = State().Destination == TDestination::Text ? FTables.CodePageOf(State().Char)
                                                                 : FTables.CodePage;
  QString text = FPendingText;
  text += FDecoder.Decode({reinterpret_cast<const std::uint8_t*>(FPendingBytes.constData()),
                           static_cast<std::size_t>(FPendingBytes.size())},
                          codePage);
  FPendingBytes.clear();
  FPendingText.clear();
  // A NUL (\u0, \'00) is no character of any text, and would end it early for whoever reads it
  // as a C string.
  text.remove(QChar(0));
  if (text.isEmpty()) {
    return;
  }
  switch (State().Destination) {
    case TDestination::Text:
      FBuilder.InsertText(text, ToCharFormat(State().Char, FTables), State().Para);
      break;
    case TDestination::FontTable:
      AddFontName(text);
      break;
    case TDestination::ColorTable:
      AddColorText(text);
      break;
    case TDestination::Skip:
    case TDestination::Picture:
      break;
  }
}

// Dispatches in a fixed order: destinations first, then the current destination's own words, and
// then, in body text, characters, structure, formatting and document settings. A word that none of
// them knows is ignored.
void TRtfReader::ControlWord(const TRtfToken& token) {
  const std::string& word = token.Word;
  if (token.Kind == TRtfTokenKind::ControlSymbol && word == "*") {
    FNextIsOptionalDestination = true;
    return;
  }
  const bool optional = FNextIsOptionalDestination;
  FNextIsOptionalDestination = false;
  // Known destinations are tried before \* takes effect, so {\*\shppict ...} is read although it
  // is marked optional. With an unknown word after \*, the rest of that group is skipped.
  if (DestinationWord(token)) {
    return;
  }
  if (optional) {
    State().Destination = TDestination::Skip;
    return;
  }
  if (Skipping()) {
    return;
  }
  const int value = token.Parameter;
  // The tables and pictures give words their own meaning: \f starts an entry in the font table,
  // but selects a font in body text.
  switch (State().Destination) {
    case TDestination::FontTable:
      FontTableWord(word, value);
      return;
    case TDestination::ColorTable:
      ColorTableWord(word, value);
      return;
    case TDestination::Picture:
      PictureWord(word, value);
      return;
    case TDestination::Text:
    case TDestination::Skip:
      break;
  }
  if (token.Kind == TRtfTokenKind::ControlSymbol) {
    if (const auto c = SpecialSymbol(word[0])) {
      // Read flushed the run before this token, so the character goes out alone with the current
      // formatting.
      FPendingText.append(QChar(*c));
      FlushText();
    }
    return;
  }
  if (word == "u" && token.HasParameter) {
    AddUnicode(value);
    return;
  }
  if (const auto c = SpecialCharacter(word)) {
    if (!State().Char.Hidden) {
      FPendingText.append(QChar(*c));
      FlushText();
    }
    return;
  }
  // The properties passed are those in force at the mark that ends the paragraph, not those at its
  // start.
  if (word == "par" || word == "sect" || word == "nestrow") {
    FBuilder.EndParagraph(State().Para);
  } else if (word == "page") {
    FBuilder.PageBreak(State().Para);
  } else if (word == "cell") {
    FBuilder.EndCell(State().Para);
  } else if (word == "row") {
    FBuilder.EndRow();
  } else if (word == "chftn") {
    // A footnote's mark in the text; the footnotes themselves are left out.
    FPendingText += QString::number(++FFootnotes);
    FlushText();
  } else if (word == "trowd") {
    FBuilder.StartRowDefinition();
  } else if (word == "cellx") {
    FBuilder.AddCellRight(value);
  } else if (word == "uc") {
    State().UnicodeSkip = std::clamp(value, 0, 16);
  } else if (!CharacterWord(word, token.HasParameter, value) &&
             !ParagraphWord(word, token.HasParameter, value)) {
    DocumentWord(word, value);
  }
}

// Switches the group's destination when the word names one. True means that the word is dealt
// with, which also keeps a preceding \* from skipping the group.
bool TRtfReader::DestinationWord(const TRtfToken& token) {
  const std::string& word = token.Word;
  if (word == "ud") {
    // The Unicode half of an \upr pair is the text to read.
    if (State().InUnicodePair) {
      State().Destination = TDestination::Text;
    }
    return true;
  }
  // Within a skipped group no destination may start, or a table or picture there would be read
  // after all.
  if (Skipping()) {
    return IsSkippedDestination(word) || word == "upr" || word == "fonttbl" || word == "colortbl" ||
           word == "pict" || word == "shppict";
  }
  if (word == "shppict") {
    // The picture of a shape, written for readers that know pictures but not shapes.
  } else if (word == "upr") {
    State().Destination = TDestination::Skip;
    State().InUnicodePair = true;
  } else if (word == "fonttbl") {
    // Only the unfinished name is cleared; fonts declared earlier stay in the table.
    State().Destination = TDestination::FontTable;
    FFontName.clear();
  } else if (word == "colortbl") {
    State().Destination = TDestination::ColorTable;
    // Colours are numbered by position, so a second table has to start from an empty list for its
    // indexes to fit.
    FTables.Colors.clear();
    FColor.reset();
  } else if (word == "pict") {
    // There is room for one picture, so one still being read ends before its place is reused.
    FinishPicture();
    State().Destination = TDestination::Picture;
    FPicture.emplace();
    FPictureDepth = FStack.size();
    FPictureOffset = token.Offset;
  } else if (IsSkippedDestination(word)) {
    State().Destination = TDestination::Skip;
  } else {
    return false;
  }
  return true;
}

// Changes the character properties of the current group only, and returns false for words it does
// not know so that the next handler can try them.
bool TRtfReader::CharacterWord(const std::string& word, bool hasValue, int value) {
  TRtfCharProps& c = State().Char;
  // A toggle without a number switches on: \b and \b1 are bold, \b0 is not.
  const bool on = !hasValue || value != 0;
  if (word == "plain") {
    // Resets everything, the hidden flag and the font included.
    c = TRtfCharProps{};
  } else if (word == "b") {
    c.Bold = on;
  } else if (word == "i") {
    c.Italic = on;
  } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
             word == "ulth" || word == "ulwave") {
    c.Underline = on;
  } else if (word == "ulnone") {
    c.Underline = false;
  } else if (word == "strike" || word == "striked") {
    c.Strike = on;
  } else if (word == "v") {
    c.Hidden = on;
  } else if (word == "f") {
    c.Font = value;
  } else if (word == "fs") {
    // A size that is missing, not positive or above 3276 half points falls back to 24, which is 12
    // points.
    c.HalfPoints = hasValue && value > 0 && value <= 3276 ? value : 24;
  } else if (word == "cf") {
    c.Foreground = value;
  } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
    c.Background = value;
  } else if (word == "super") {
    c.Vertical = TRtfCharProps::TVertical::Super;
  } else if (word == "sub") {
    c.Vertical = TRtfCharProps::TVertical::Sub;
  } else if (word == "nosupersub") {
    c.Vertical = TRtfCharProps::TVertical::Normal;
  } else {
    return false;
  }
  return true;
}

// Like CharacterWord, for paragraph properties. They stay in force over \par until \pard or the
// end of the group.
bool TRtfReader::ParagraphWord(const std::string& word, bool hasValue, int rawValue) {
  TRtfParaProps& p = State().Para;
  // Lengths beyond a sheet of paper are damage; keep the layout within sense.
  const int value = std::clamp(rawValue, -kMaxLengthTwips, kMaxLengthTwips);
  if (word == "pard") {
    p = TRtfParaProps{};
  } else if (word == "ql") {
    p.Align = TRtfParaProps::TAlign::Left;
  } else if (word == "qc") {
    p.Align = TRtfParaProps::TAlign::Center;
  } else if (word == "qr") {
    p.Align = TRtfParaProps::TAlign::Right;
  } else if (word == "qj") {
    p.Align = TRtfParaProps::TAlign::Justify;
  } else if (word == "li") {
    p.LeftIndent = value;
  } else if (word == "ri") {
    p.RightIndent = value;
  } else if (word == "fi") {
    p.FirstIndent = value;
  } else if (word == "sb") {
    p.SpaceBefore = value;
  } else if (word == "sa") {
    p.SpaceAfter = value;
  } else if (word == "sl") {
    p.LineSpacing = value;
  } else if (word == "slmult") {
    p.LineMultiple = !hasValue || value != 0;
  } else if (word == "tqr") {
    p.NextTabType = QTextOption::RightTab;
  } else if (word == "tqc") {
    p.NextTabType = QTextOption::CenterTab;
  } else if (word == "tqdec") {
    p.NextTabType = QTextOption::DelimiterTab;
  } else if (word == "tx" || word == "tb") {
    // Stops past the 64th are dropped, which bounds a list that is copied with every group.
    if (p.Tabs.size() < 64) {
      p.Tabs.append(
          QTextOption::Tab(TwipsToFormatPixels(value), p.NextTabType,
                           p.NextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
    }
    // An alignment word such as \tqr applies to the next stop alone, so the type goes back to left
    // after each one.
    p.NextTabType = QTextOption::LeftTab;
  } else if (word == "intbl") {
    p.InTable = true;
  } else if (word == "pagebb") {
    p.PageBreakBefore = true;
  } else {
    return false;
  }
  return true;
}

// Relies on FPicture being set, since \pict creates it in the same step that selects the Picture
// destination. The numbers are stored as they come; ShownSize passes over those that are not
// positive.
bool TRtfReader::PictureWord(const std::string& word, int value) {
  TRtfPicture& picture = *FPicture;
  if (word == "pngblip") {
    picture.Kind = TRtfPicture::TKind::Png;
  } else if (word == "jpegblip") {
    picture.Kind = TRtfPicture::TKind::Jpeg;
  } else if (word == "emfblip") {
    picture.Kind = TRtfPicture::TKind::Emf;
  } else if (word == "wmetafile") {
    picture.Kind = TRtfPicture::TKind::WindowsMetafile;
  } else if (word == "picw") {
    picture.Width = value;
  } else if (word == "pich") {
    picture.Height = value;
  } else if (word == "picwgoal") {
    picture.GoalWidth = value;
  } else if (word == "pichgoal") {
    picture.GoalHeight = value;
  } else if (word == "picscalex") {
    picture.ScaleX = value;
  } else if (word == "picscaley") {
    picture.ScaleY = value;
  } else {
    return false;
  }
  return true;
}

// \f opens an entry and the words after it fill that entry. Declaring a number again replaces the
// earlier font while the table has room.
void TRtfReader::FontTableWord(const std::string& word, int value) {
  if (word == "f") {
    FFontNumber = value;
    FFontName.clear();
    if (FTables.Fonts.size() < kMaxFonts) {
      FTables.Fonts[value] = TRtfFont{};
    }
  } else if (TRtfFont* font = CurrentFont()) {
    if (word == "fcharset") {
      font->Charset = value;
    } else if (word == "cpg") {
      font->CodePage = value;
    }
  }
}

TRtfFont* TRtfReader::CurrentFont() {
  const auto found = FTables.Fonts.find(FFontNumber);
  return found == FTables.Fonts.end() ? nullptr : &found->second;
}

// Collects a name that may arrive in several pieces until a semicolon completes it. Only the first
// name of an entry is kept, and characters after the 256th are dropped.
void TRtfReader::AddFontName(const QString& text) {
  for (const QChar c : text) {
    if (c != u';') {
      if (FFontName.size() < 256) {
        FFontName.append(c);
      }
      continue;
    }
    if (TRtfFont* font = CurrentFont(); font != nullptr && font->Name.isEmpty()) {
      font->Name = FFontName.trimmed();
    }
    FFontName.clear();
  }
}

void TRtfReader::ColorTableWord(const std::string& word, int value) {
  const int channel = std::clamp(value, 0, 255);
  // The first word of an entry starts from black, so \red255 alone gives pure red; later words
  // change the colour already begun.
  QColor& color = FColor.emplace(FColor.value_or(QColor(0, 0, 0)));
  if (word == "red") {
    color.setRed(channel);
  } else if (word == "green") {
    color.setGreen(channel);
  } else if (word == "blue") {
    color.setBlue(channel);
  }
}

// Each semicolon ends an entry, even an empty one. In {\colortbl;\red255;} the first semicolon
// stores an invalid colour at index 0, the automatic one, and the second stores red at index 1.
void TRtfReader::AddColorText(const QString& text) {
  for (const QChar c : text) {
    if (c == u';' && FTables.Colors.size() < 4096) {
      FTables.Colors.push_back(FColor.value_or(QColor()));
      FColor.reset();
    }
  }
}

// Settings for the whole document, kept in the tables and not in the group, so closing a group
// does not undo them. The last word wins: \ansi sets 1252, and an \ansicpg1250 after it replaces
// that.
void TRtfReader::DocumentWord(const std::string& word, int value) {
  if (word == "ansi") {
    FTables.CodePage = 1252;
  } else if (word == "mac") {
    FTables.CodePage = 10000;
  } else if (word == "pc") {
    FTables.CodePage = 437;
  } else if (word == "pca") {
    FTables.CodePage = 850;
  } else if (word == "ansicpg") {
    FTables.CodePage = value;
  } else if (word == "deff") {
    FTables.DefaultFont = value;
  }
}

// Decodes the picture read so far and hands it to the builder; does nothing when there is none.
void TRtfReader::FinishPicture() {
  if (!FPicture) {
    return;
  }
  // The slot is emptied before the checks below, so a picture that is passed over does not linger
  // and get finished twice.
  TRtfPicture picture = std::move(*FPicture);
  FPicture.reset();
  // A picture inside a skipped group (an alternative of a shape, say) is not shown.
  if (FStack.empty() || Skipping() || State().Destination != TDestination::Text) {
    return;
  }
  TDecodedPicture decoded = DecodePicture(picture, FLimits.MaxPicturePixels);
  if (decoded.Image.isNull()) {
    // The warning names the place where \pict stood, not the end of the data where the failure is
    // noticed.
    Warn(FPictureOffset, decoded.Problem);
    return;
  }
  FBuilder.InsertImage(decoded.Image, decoded.Size, State().Para);
}

}  // namespace

namespace {

// The offset given is the limit itself, the position of the first byte that is too many.
ERtfError TooLarge(const TRtfLimits& limits) {
  return ERtfError(static_cast<std::int64_t>(limits.MaxFileBytes),
                   "the file is larger than " + std::to_string(limits.MaxFileBytes) +
                       " bytes, more than rich text for a report may be");
}

}  // namespace

// Throws ERtfError when the data is too large or does not open as rich text. The bytes must stay
// alive for the whole call.
TRtfDocument ReadRtf(std::span<const std::uint8_t> data, const TRtfLimits& limits) {
  if (data.size() > limits.MaxFileBytes) {
    throw TooLarge(limits);
  }
  return TRtfReader(data, limits).Read();
}

TRtfDocument ReadRtfFile(const QString& fileName, const TRtfLimits& limits) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ERtfError(
        0, "cannot open " + fileName.toStdString() + ": " + file.errorString().toStdString());
  }
  // Checked before reading, so an oversized file is not loaded into memory. ReadRtf then checks
  // the number of bytes actually read.
  if (file.size() > static_cast<qint64>(limits.MaxFileBytes)) {
    throw TooLarge(limits);
  }
  const QByteArray bytes = file.readAll();
  return ReadRtf({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())},
                 limits);
}

}  // namespace quenda::richtext
