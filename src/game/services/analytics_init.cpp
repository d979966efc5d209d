#include "services/analytics_init.h"

#include "engine/platform/platform.h"

void AnalyticsInit::onEnable() {
    if (started_) return;
    started_ = true;
    auto* analytics = engine().find<engine::Analytics>();
    if (!analytics) return;
    // The completion comes back on the main thread; the service outlives every scene.
    analytics->checkDependencies([analytics](bool) { analytics->setCollectionEnabled(true); });
}
