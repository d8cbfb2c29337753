// HostServices: the shared host and its silent stand-in.
#include "host/HostServices.h"

namespace {

std::shared_ptr<HostServices>& sharedHost() {
    static std::shared_ptr<HostServices> host = std::make_shared<SilentHostServices>();
    return host;
}

}  // namespace

HostServices& HostServices::shared() { return *sharedHost(); }

void HostServices::setShared(std::shared_ptr<HostServices> host) {
    sharedHost() = host ? std::move(host) : std::make_shared<SilentHostServices>();
}
