// The promotion panel: an app's large picture, always shown once loaded, and a close control.
#pragma once

#include "services/PromotionView.h"

class PanelPromotion : public PromotionView {
  public:
    // Bound to the panel's close control.
    void Close();

  protected:
    const char* CacheFolder() const override { return "AppsPromotion"; }
    const std::string& PictureAddress(const AppPromotionData& data) const override {
        return data.fullImage;
    }
    bool MayShowButton() const override { return true; }
};
