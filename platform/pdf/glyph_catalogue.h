#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <span>

#include "platform/gdi/geometry.h"

namespace quenda::pdf {

// The glyphs a document's pages draw from each font. Qt's engine numbers a font's glyphs in a
// document in the order they are first drawn and embeds the font with those alone; documents
// drafted apart, each drawing the whole catalogue first and in one order, therefore embed the
// same fonts, and a document made of them needs each font once.
class TGlyphCatalogue {
 public:
  // Plays a page's metafile, its frame stretched over `page` (device pixels of a sheet laid out
  // as `layout` at `dotsPerInch`), onto a device that keeps nothing, noting the glyphs it draws.
  // Raises what playing it onto that sheet raises, after noting what came before.
  void Note(std::span<const std::uint8_t> emf, const QPageLayout& layout, int dotsPerInch,
            const gdi::TRect& page);
  // Adds the glyphs `other` noted.
  void Add(const TGlyphCatalogue& other);
  // Draws every glyph noted, font by font in a fixed order, at the painter's origin. Several
  // threads may draw the one catalogue at once.
  void Draw(QPainter& painter) const;
  bool Empty() const { return FFonts.empty(); }

 private:
  // By the font's description, from which each thread makes a font of its own: Qt resolves a
  // font to its face in the font itself, so one font drawn from two threads is a race.
  std::map<QString, std::set<quint32>> FFonts;
};

}  // namespace quenda::pdf
