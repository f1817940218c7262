/*
 * Each coroutine ends without suspending and ignores its arguments, so a caller that awaits one
 * goes straight on to its fallback.
 */
#include "services/storage/app_indexed_db_store.h"

namespace corvanta {

QCoro::Task<std::optional<QString>> readAppIndexedDbString(QString /*key*/) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> readAppIndexedDbValue(QString /*key*/) {
    co_return std::nullopt;
}

QCoro::Task<bool> writeAppIndexedDbString(QString /*key*/, QString /*value*/) {
    co_return false;
}

}  // namespace corvanta
