/*
 * Records drawing calls into a metafile: the canvas draws on its own recorder, and ending the
 * recording, at the latest in the destructor, puts the finished bytes into the metafile. Ending
 * twice does nothing more.
 */
#include "platform/emf/metafile_canvas.h"

#include "platform/gdi/gdi_error.h"

namespace quenda::emf {

namespace {

std::optional<gdi::TRect> FrameOf(const TMetafile& metafile) {
  // Without a positive width and height the recorder takes the frame from what is drawn.
  if (metafile.MMWidth() <= 0 || metafile.MMHeight() <= 0) {
    return std::nullopt;
  }
  return gdi::TRect{0, 0, metafile.MMWidth(), metafile.MMHeight()};
}

}  // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile,
                                 const std::optional<gdi::TDeviceMetrics>& reference,
                                 const QString& createdBy, const QString& description)
    : FMetafile(metafile),
      FRecorder(reference.value_or(ScreenReferenceDevice()), createdBy, description,
                FrameOf(metafile)) {
  SetHandle(&FRecorder);
}

TMetafileCanvas::~TMetafileCanvas() {
  // A destructor must not throw; a recording that cannot be completed is dropped.
  try {
    EndRecording();
  } catch (const gdi::TGdiError&) {
    SetHandle(nullptr);
  }
}

void TMetafileCanvas::EndRecording() {
  if (FRecorder.Finished()) {
    return;
  }
  // Detached first, as a finished recorder accepts no calls.
  SetHandle(nullptr);
  FMetafile.SetBytes(FRecorder.Finish());
}

}  // namespace quenda::emf
