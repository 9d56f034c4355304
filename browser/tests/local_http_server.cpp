#include "browser/tests/local_http_server.h"

#include <QHostAddress>
#include <stdexcept>
#include <utility>

namespace quenda::browser::testing {

LocalHttpServer::LocalHttpServer() {
  if (!FServer.listen(QHostAddress::LocalHost, 0)) {
    throw std::runtime_error("the test server could not listen on 127.0.0.1");
  }
  connect(&FServer, &QTcpServer::newConnection, this, &LocalHttpServer::Accept);
}

QUrl LocalHttpServer::Url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path));
}

void LocalHttpServer::SetPage(const QString& path, const QByteArray& html) {
  FPages.insert(path, html);
}

void LocalHttpServer::ReleaseHeld() {
  FHolding = false;
  for (const auto& [socket, path] : std::exchange(FHeld, {})) {
    if (socket) {
      Answer(socket, path);
    }
  }
}

void LocalHttpServer::Accept() {
  while (QTcpSocket* socket = FServer.nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      FPartialRequests.remove(socket);
      socket->deleteLater();
    });
  }
}

void LocalHttpServer::Read(QTcpSocket* socket) {
  QByteArray& request = FPartialRequests[socket];
  request += socket->readAll();
  if (!request.contains("\r\n\r\n")) {
    return;
  }
  // "GET /path HTTP/1.1": the path is the second word of the first line.
  const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
  const QString path = words.size() >= 2 ? QString::fromLatin1(words.at(1)) : QString();
  FPartialRequests.remove(socket);
  FRequestedPaths.append(path);
  if (FHolding) {
    FHeld.append({socket, path});
  } else {
    Answer(socket, path);
  }
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QString& path) {
  const auto page = FPages.constFind(path);
  const bool found = page != FPages.constEnd();
  const QByteArray body = found ? *page : QByteArrayLiteral("<html><body>not here</body></html>");
  QByteArray response = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
  response += "Content-Type: text/html; charset=utf-8\r\n";
  response += "Cache-Control: no-store\r\n";
  response += "Connection: close\r\n";
  response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
  response += body;
  socket->write(response);
  socket->disconnectFromHost();
}

}  // namespace quenda::browser::testing
