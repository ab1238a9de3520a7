// The promotion button: an app's icon and name, shown only while the remote switch allows it.
#pragma once

#include "services/PromotionView.h"

class AppPromotionController : public PromotionView {
  protected:
    const char* CacheFolder() const override { return "Apps"; }
    const std::string& PictureAddress(const AppPromotionData& data) const override {
        return data.image;
    }
    bool MayShowButton() const override;
};
