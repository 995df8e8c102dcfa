// Lookups by type give the same answers on objects with few and with many components (which
// keep an index per type), and follow components as they come and go.

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

class LookupPlain : public Component {
  ENGINE_TYPE(LookupPlain) {}
};
ENGINE_REGISTER(LookupPlain)

class LookupBase : public Component {
  ENGINE_TYPE(LookupBase) {}
};
ENGINE_REGISTER(LookupBase)

class LookupDerived : public LookupBase {
  ENGINE_TYPE(LookupDerived) { type.Base<LookupBase>(); }
};
ENGINE_REGISTER(LookupDerived)

// Not registered on its own: found through dynamic_cast.
struct LookupTagged {
  virtual ~LookupTagged() = default;
};
class LookupTaggedComponent : public Component, public LookupTagged {
  ENGINE_TYPE(LookupTaggedComponent) {}
};
ENGINE_REGISTER(LookupTaggedComponent)

class ComponentLookupTest : public ::testing::TestWithParam<int> {
 protected:
  Application app_{std::make_unique<FixedTimeSource>(1.0f / 60)};
};

TEST_P(ComponentLookupTest, FindsByTypeBaseAndInterfaceAsComponentsComeAndGo) {
  GameObject& object = app_.scene().CreateObject("Crowded");
  for (int i = 0; i < GetParam(); ++i)
    object.AddComponent<LookupPlain>();
  EXPECT_EQ(object.GetComponent<LookupBase>(), nullptr);

  LookupDerived& derived = object.AddComponent<LookupDerived>();
  LookupBase& base = object.AddComponent<LookupBase>();
  LookupTaggedComponent& tagged = object.AddComponent<LookupTaggedComponent>();
  EXPECT_EQ(object.GetComponent<LookupBase>(), &derived);
  EXPECT_EQ(object.GetComponent<LookupDerived>(), &derived);
  EXPECT_EQ(object.GetComponents<LookupBase>(), (std::vector<LookupBase*>{&derived, &base}));
  EXPECT_EQ(object.GetComponent<LookupTagged>(), static_cast<LookupTagged*>(&tagged));
  EXPECT_EQ(object.GetComponents<LookupPlain>().size(), static_cast<size_t>(GetParam()));
  EXPECT_EQ(object.FindComponent<LookupBase>([&](const LookupBase& b) { return &b == &base; }),
            &base);

  app_.scene().Destroy(derived);
  app_.RunFrame();
  EXPECT_EQ(object.GetComponent<LookupBase>(), &base);
  EXPECT_EQ(object.GetComponent<LookupDerived>(), nullptr);
  LookupDerived& again = object.AddComponent<LookupDerived>();
  EXPECT_EQ(object.GetComponents<LookupBase>(), (std::vector<LookupBase*>{&base, &again}));
}

// 3 stays below the indexed size; 40 and 5000 use the index.
INSTANTIATE_TEST_SUITE_P(Crowds, ComponentLookupTest, ::testing::Values(3, 40, 5000));

}  // namespace
}  // namespace engine
