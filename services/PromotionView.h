// What the promotion button and the promotion panel share: a weighted first pick from the
// catalogue, a change of app every 30 seconds, cached pictures, and the analytics events.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Picture.h"
#include "services/AppPromotionData.h"

class RawImage;
class SceneObject;
class UIText;

class PromotionView : public Behaviour {
  public:
    static constexpr float kSecondsPerApp = 30;

    AppPromotionData appData;
    SceneObject* button = nullptr;  // only ever shown by a loaded picture (see Hide)
    RawImage* icon = nullptr;
    UIText* textName = nullptr;
    // Catalogue positions the scene adds to the first pick, one entry per chance.
    std::vector<int> listAppID;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    // The next change of app.
    double SecondsUntilDue() const override;

    void SetupData(const AppPromotionData& data);
    void OnClick();
    Sequence IEGetIconFromCache(std::string id);
    Sequence IEGetIconFromServer(std::string id, std::string link);

  protected:
    // The picture cache folder under the data folder.
    virtual const char* CacheFolder() const = 0;
    virtual const std::string& PictureAddress(const AppPromotionData& data) const = 0;
    virtual bool MayShowButton() const = 0;

  private:
    std::vector<AppPromotionData>& Catalogue() const;
    // Where the record on display sits in the catalogue now, or -1 when it is gone.
    int Locate() const;
    int PickWeighted() const;
    void ChangeApp();
    void ShowPicture(unsigned display, std::shared_ptr<const Picture> picture);
    void Hide();

    std::string dataPath;
    std::string filePath;
    float timeOutApp = 0;
    int currentDataIndex = 0;
    // Score weights of the catalogue positions at creation, kept as (position, score)
    // rather than one entry per point, since a score comes from outside.
    std::vector<std::pair<int, int>> scoreWeights_;
    bool showing_ = false;  // a record of the catalogue is on display
    unsigned display_ = 0;  // counts displays, so a late picture of an earlier one is dropped
};
