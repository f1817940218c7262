#pragma once

#include "devserver_fixture.h"
#include "services/network/wire_network_client.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"

#include <QSslCertificate>

#include <memory>

namespace corvanta::testing {

// A vocabulary client's options for the stand-in: its own network client trusting the test CA,
// and the speech, dictionary and translation bases on the stand-in. The stand-in answers a
// signed-in learner only, so `authorization` is the runtime authorization the client sends.
inline PersonalVocabularyApiOptions standInVocabularyApiOptions(const DevServer& server,
                                                                QString authorization) {
    PersonalVocabularyApiOptions options;
    options.http =
        std::make_shared<WireNetworkClient>(QSslCertificate::fromPath(server.caFile()), nullptr);
    options.speechBaseUrl = server.baseUrl();
    options.dictionaryBaseUrl = server.baseUrl();
    options.translationBaseUrl = server.baseUrl();
    options.readAuthorization = [authorization = std::move(authorization)] {
        return authorization;
    };
    return options;
}

}  // namespace corvanta::testing
