#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "platform/printing/device_mode.h"

class QPainter;
class QPaintDevice;

namespace quenda::printing {

// A form (a named paper) a printer offers: its size and printable area in thousandths of a
// millimetre.
struct TPrinterForm {
  QString Name;
  QSize Size;
  QRect ImageableArea;
};

// The geometry of a printer's page under its current settings, in device pixels. The printer's
// drawing origin is the corner of the printable area, which lies PhysicalOffset into the sheet.
struct TPrinterMetrics {
  int PixelsPerInchX = 0;
  int PixelsPerInchY = 0;
  QSize PhysicalSize;     // the whole sheet
  QPoint PhysicalOffset;  // from the sheet's corner to the printable area's
  QSize PrintableSize;    // the printable area (the device's horizontal and vertical resolution)
};

// One print job: pages are drawn through Painter() onto Device(), whose origin is the printable
// area's corner. A job ends with EndDoc(), with Discard() when nothing was printed on it (the
// queue gets no sheet, not even a blank one) or with Abort(); destroying a running job aborts it.
class TPrintJob {
 public:
  virtual ~TPrintJob() = default;
  virtual QPainter& Painter() = 0;
  virtual QPaintDevice& Device() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Discard() = 0;
  virtual void Abort() = 0;
  // What the spooler calls the job once EndDoc handed it over ("queue-12"); empty for a printer
  // without a spooler.
  virtual QString RequestId() const { return {}; }
};

// A printer of the system or a virtual one, behind one interface.
class TPrinterDevice {
 public:
  virtual ~TPrinterDevice() = default;

  virtual QString Name() const = 0;

  virtual TDeviceMode DeviceMode() const = 0;
  // Applies the flagged fields; the others keep their values.
  virtual void SetDeviceMode(const TDeviceMode& mode) = 0;
  virtual TPrinterMetrics Metrics() const = 0;

  virtual std::vector<TPrinterForm> Forms() const = 0;
  virtual bool AddForm(const TPrinterForm& form) = 0;
  virtual bool DeleteForm(const QString& name) = 0;

  // Starts a job under the current settings; throws EPrinterError when the printer refuses.
  virtual std::unique_ptr<TPrintJob> BeginDoc(const QString& title) = 0;

  // The named form, compared without regard to case.
  bool GetForm(const QString& name, TPrinterForm& form) const;
};

}  // namespace quenda::printing
