// A small HTTP server on this machine's loopback address for the browser's tests: it serves
// fixed pages and can hold its answers back so a test sees a page while it is still loading.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace quenda::browser::testing {

class LocalHttpServer : public QObject {
  Q_OBJECT

 public:
  LocalHttpServer();

  QUrl Url(const QString& path) const;
  void SetPage(const QString& path, const QByteArray& html);

  // While held, requests are taken in and recorded but answered only by ReleaseHeld().
  void Hold() { FHolding = true; }
  void ReleaseHeld();

  int RequestCount(const QString& path) const { return FRequestedPaths.count(path); }

 private:
  void Accept();
  void Read(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const QString& path);

  QHash<QString, QByteArray> FPages;
  QHash<QTcpSocket*, QByteArray> FPartialRequests;
  QList<QPair<QPointer<QTcpSocket>, QString>> FHeld;
  QStringList FRequestedPaths;
  bool FHolding = false;
  // Last, so the connections it still owns close while the bookkeeping above exists.
  QTcpServer FServer;
};

}  // namespace quenda::browser::testing
