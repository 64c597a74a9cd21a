#pragma once

#include "ServiceClient.h"

#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <QUrl>

// The addresses of the requests the shared client sent while this lives, as the app built them. The request
// line on the wire loses the second slash of "//Server/..." (the simulator records "/Server/..." for both
// forms); the address sent keeps it.
class SentAddresses
{
public:
    SentAddresses()
    {
        QObject::connect(ServiceClient::sharedClient().networkManager(), &QNetworkAccessManager::finished, &m_context,
                         [this](QNetworkReply *reply) { m_addresses.append(reply->request().url().toString()); });
    }

    // The finished ones whose path ends in "/" followed by operation.
    QStringList of(const QString &operation) const
    {
        QStringList found;
        for (const QString &address : m_addresses) {
            if (QUrl(address).path().endsWith(QLatin1Char('/') + operation))
                found.append(address);
        }
        return found;
    }

private:
    QObject m_context;
    QStringList m_addresses;
};
