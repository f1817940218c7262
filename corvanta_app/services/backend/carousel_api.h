#pragma once

#include "services/backend/carousel_banner.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace corvanta {

class BackendHttpClient;

class CarouselApi {
public:
    explicit CarouselApi(BackendHttpClient& client) : m_client(client) {}

    QCoro::Task<std::vector<CarouselBannerRecord>> getBanners();

private:
    BackendHttpClient& m_client;
};

}  // namespace corvanta
