#pragma once

#include <string>

#include "engine/core/core.h"

/// Rewarded adverts and the catalogue-fed rating settings. The first one survives scene loads.
class AdManager : public engine::Behaviour {
public:
    AdManager();

    static inline engine::Ref<AdManager> _instance;
    /// The live manager; searches the loaded scenes when none has stored itself yet.
    static AdManager* Instance(engine::Engine& engine);
    /// 0 skip the level, 1 coins, anything else nothing.
    static inline int rewardType = -1;

    int Ratelvlnum = 0;
    std::string Ratetext;
    std::string Adsinpagesnum;
    engine::Ref<engine::Object> Ratepopup;

    void ShowRewarded();
    void Callnextscene();
};
