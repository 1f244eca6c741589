#pragma once
#include <QQmlNetworkAccessManagerFactory>

// The managers a QML engine loads pictures and sources with: the app's User-Agent on each request.
class AgentNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
