#pragma once

// TMetafile: an enhanced metafile as a graphic, kept as its EMF bytes. It knows its size from the
// header's frame, draws itself stretched through the player, and reads and writes the plain EMF
// byte image that other programs open.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/emf/emf_header.h"
#include "platform/gdi/vcl_graphic.h"

namespace quenda::emf {

class TMetafile : public gdi::vcl::TGraphic {
 public:
  TMetafile() = default;
  TMetafile(const TMetafile& source);
  TMetafile& operator=(const TMetafile& source);

  void Assign(const TMetafile& source);
  void Clear();

  // The EMF image; setting it checks every record and raises EInvalidMetafile.
  const QByteArray& Bytes() const { return FBytes; }
  void SetBytes(const QByteArray& bytes);

  // Size in screen pixels, derived from the size in 0.01 mm.
  std::int32_t Width() const override;
  std::int32_t Height() const override;
  void SetWidth(std::int32_t value);
  void SetHeight(std::int32_t value);
  std::int32_t MMWidth() const { return FMMWidth; }
  std::int32_t MMHeight() const { return FMMHeight; }
  void SetMMWidth(std::int32_t value);
  void SetMMHeight(std::int32_t value);

  // The header as read, with the reference device the page was recorded for.
  const TEmfHeader& Header() const { return FHeader; }
  QString CreatedBy() const { return FHeader.CreatedBy; }
  QString Description() const { return FHeader.Description; }

  bool Empty() const override { return FBytes.isEmpty(); }
  void Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) const override;
  // Reads exactly one EMF image, as long as its header's total size says, so that several can
  // follow each other in one stream.
  void LoadFromStream(QIODevice& stream) override;
  void SaveToStream(QIODevice& stream) const override;

 private:
  QByteArray FBytes;
  TEmfHeader FHeader;
  std::int32_t FMMWidth = 0;
  std::int32_t FMMHeight = 0;
};

}  // namespace quenda::emf
