/*
 * Gives the QML engine managers built by the service's network code, passing on the engine's
 * parent.
 */
#include "core/session/AgentNetworkFactory.h"

#include "core/session/ServiceNetwork.h"

QNetworkAccessManager *AgentNetworkFactory::create(QObject *parent)
{
    return service::NewNetworkManager(parent);
}
