/*
 * Loads the simulated ad network's settings from JSON into a struct that starts with its defaults.
 * Reading and parsing failures become a failed Result directly; errors in fields or ranges are
 * thrown as SettingsError by the reader and turned into a failed Result in
 * LoadAdSimulationSettings. Range checks run after all fields are loaded, because one of them
 * compares two members.
 */
#include "engine/services/ad_settings.h"

#include <stdexcept>

#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

// A type of its own, so the catch in LoadAdSimulationSettings takes only errors raised by the
// reader and lets other exceptions through.
struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one flat settings document: no references, no assets.
class SettingsReader : public LoadContext {
 public:
  explicit SettingsReader(std::string file) : file_(std::move(file)) {}
  void ResolveLater(std::string, const TypeInfo*, std::function<void(Object*)>) override {
    Fail("references are not allowed in settings");
  }
  Object* LoadAsset(const std::string&) override { Fail("assets are not allowed in settings"); }

 protected:
  // Has to throw rather than return: LoadAsset has no return value after its Fail call.
  void Raise(const std::string& message) override {
    const std::string at = Pointer();
    throw SettingsError(file_ + ": " + (at.empty() ? "" : at + ": ") + message);
  }

 private:
  std::string file_;
};

void Require(SettingsReader& reader, const char* member, bool ok, const char* rule) {
  if (ok) return;
  // Opened only for a broken rule, so that the error's position includes the member at fault.
  LoadContext::Scope scope(reader, member);
  reader.Fail(rule);
}

}  // namespace

Result<AdSimulationSettings> LoadAdSimulationSettings(const std::filesystem::path& file) {
  Result<std::string> text = ReadFile(file);
  if (!text) return Result<AdSimulationSettings>::Failure(text.error());
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.value());
  } catch (const nlohmann::json::exception& error) {
    // Bad syntax and numbers beyond a double alike.
    return Result<AdSimulationSettings>::Failure(file.string() + ": not valid JSON (" +
                                                 error.what() + ")");
  }

  AdSimulationSettings settings;
  SettingsReader reader(file.string());
  try {
    LoadFields(document, TypeRegistry::Get<AdSimulationSettings>(), &settings, reader);
    Require(reader, "initializeLatency", settings.initializeLatency >= 0.0f,
            "must be 0 or more seconds");
    Require(reader, "loadLatency", settings.loadLatency >= 0.0f, "must be 0 or more seconds");
    Require(reader, "fillRate", settings.fillRate >= 0.0f && settings.fillRate <= 1.0f,
            "must be between 0 and 1");
    // An empty list is accepted only when no load can fail: a fill rate of 1 passes without codes,
    // 0.9 does not. The first rule broken ends the checks, so one error is reported at a time.
    Require(reader, "failureCodes", settings.fillRate >= 1.0f || !settings.failureCodes.empty(),
            "must list at least one code when the fill rate is below 1");
    Require(reader, "watchTime", settings.watchTime >= 0.0f, "must be 0 or more seconds");
    Require(reader, "revenuePerImpression", settings.revenuePerImpression >= 0.0f,
            "must be 0 or more");
  } catch (const SettingsError& error) {
    return Result<AdSimulationSettings>::Failure(error.what());
  }
  return settings;
}

}  // namespace engine

namespace engine {

void AdSimulationSettings::Reflect(::engine::TypeBuilder<AdSimulationSettings>& type) {
  // These names are the member names in the JSON file; the ones passed to Require have to match
  // them for errors to point at the right place.
  type.Field("initializeLatency", &AdSimulationSettings::initializeLatency)
      .Field("loadLatency", &AdSimulationSettings::loadLatency)
      .Field("fillRate", &AdSimulationSettings::fillRate)
      .Field("failureCodes", &AdSimulationSettings::failureCodes)
      .Field("watchTime", &AdSimulationSettings::watchTime)
      .Field("revenuePerImpression", &AdSimulationSettings::revenuePerImpression)
      .Field("seedOffset", &AdSimulationSettings::seedOffset);
}

}  // namespace engine
