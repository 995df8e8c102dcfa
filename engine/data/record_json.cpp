#include "engine/data/record_json.h"

#include "engine/data/load_error.h"

namespace engine {
namespace {

class RecordContext final : public LoadContext {
 public:
  explicit RecordContext(std::string label) : label_(std::move(label)) {}

  void ResolveLater(std::string, const TypeInfo*, std::function<void(Object*)>) override {
    Fail("a saved record cannot hold references");
  }
  Object* LoadAsset(const std::string&) override { Fail("a saved record cannot hold references"); }

 protected:
  void Raise(const std::string& message) override {
    throw AssetLoadError(LocatedMessage(label_, Pointer(), message));
  }

 private:
  std::string label_;
};

}  // namespace

Status detail::LoadRecordJson(
    const nlohmann::json& j, std::string_view label,
    const std::function<void(const nlohmann::json&, LoadContext&)>& load) {
  RecordContext context{std::string(label)};
  try {
    load(j, context);
  } catch (const AssetLoadError& error) {
    return Status::Failure(error.what());
  } catch (const nlohmann::json::exception& error) {
    return Status::Failure(std::string(label) + ": " + error.what());
  }
  return Status();
}

}  // namespace engine
