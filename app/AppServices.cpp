// The one place that chooses a backend for each outside-world service.
#include "app/AppServices.h"

#include "platform/Engine.h"

AppServices::AppServices(Engine& engine, const Settings&, const std::filesystem::path&, bool)
    : engine_(engine) {}

HeadlessDriver::AdsCommand AppServices::AdsCommand() {
    return {};
}
