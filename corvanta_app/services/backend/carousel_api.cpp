#include "services/backend/carousel_api.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_call.h"

namespace corvanta {

QCoro::Task<std::vector<CarouselBannerRecord>> CarouselApi::getBanners() {
    BackendCall call;
    call.path = QStringLiteral("/carousel/get-banners");
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CarouselBannerRecord::listFromReplyData(jsonValueAt(reply, "data"));
}

}  // namespace corvanta
