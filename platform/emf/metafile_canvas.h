#pragma once

// TMetafileCanvas: a canvas whose drawing is recorded into a TMetafile. The metafile receives
// the recording when the canvas ends it (EndRecording or destruction); a metafile given a size
// beforehand keeps it as the picture's frame, otherwise the frame is what was drawn.

#include <QString>
#include <optional>

#include "platform/emf/emf_recorder.h"
#include "platform/emf/metafile.h"
#include "platform/gdi/vcl_canvas.h"

namespace quenda::emf {

class TMetafileCanvas : public gdi::vcl::TCanvas {
 public:
  // Without a reference device the screen is the reference.
  TMetafileCanvas(TMetafile& metafile, const std::optional<gdi::TDeviceMetrics>& reference,
                  const QString& createdBy, const QString& description);
  explicit TMetafileCanvas(TMetafile& metafile)
      : TMetafileCanvas(metafile, std::nullopt, QString(), QString()) {}
  ~TMetafileCanvas();

  // Completes the metafile; later drawing on this canvas raises TGdiError.
  void EndRecording();

 private:
  TMetafile& FMetafile;
  TEmfRecorder FRecorder;
};

}  // namespace quenda::emf
