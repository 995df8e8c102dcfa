/*
 * Runs field loaders over saved JSON with a context that refuses references, and turns the errors
 * they throw into return values. LoadRecordJson stops at the first error, while
 * LoadRecordFieldsJson carries on with the next field and collects one problem for each failure.
 * Both rely on RecordContext for the label and JSON pointer in the messages.
 */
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
    // The loader's scopes have unwound by now, so there is no deeper position to report and the
    // label stands alone.
    return Status::Failure(std::string(label) + ": " + error.what());
  }
  return Status();
}

std::vector<std::string> detail::LoadRecordFieldsJson(const nlohmann::json& j, const TypeInfo& type,
                                                      void* instance, void* scratch,
                                                      std::string_view label) {
  RecordContext context{std::string(label)};
  std::vector<std::string> problems;
  // Without members there is nothing to read, so instance stays as it was and the caller gets a
  // single problem.
  if (!j.is_object()) {
    problems.push_back(LocatedMessage(std::string(label), "",
                                      "expected a record object, found " + JsonKindName(j)));
    return problems;
  }
  const CloneMap noObjects;
  for (const auto& [name, value] : j.items()) {
    // Opened outside the try, so the pointer still names this field when a handler below asks for
    // it.
    LoadContext::Scope scope(context, name);
    const FieldInfo* field = type.FindField(name);
    try {
      if (!field) context.Fail("unknown field \"" + name + "\" of " + type.name);
      // Read into a scratch record first: a list that fails half-way must not leave a half-read
      // value behind.
      field->load(value, scratch, context);
      // Reached only after a complete load, so a failed field keeps its old value in instance.
      field->copy(scratch, instance, noObjects);
    } catch (const AssetLoadError& error) {
      problems.push_back(error.what());
    } catch (const nlohmann::json::exception& error) {
      problems.push_back(LocatedMessage(std::string(label), context.Pointer(), error.what()));
    }
  }
  return problems;
}

}  // namespace engine
