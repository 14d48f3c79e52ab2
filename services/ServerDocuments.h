#pragma once
// Reading and writing the two server documents as JSON text.
//
// Mapping: one JSON object per document; keys are the field names, case-sensitive; keys the
// record does not declare are ignored; a declared key that is absent leaves its field at zero
// (0, false, "", an empty list, a record of zero values). Enumerations are integer codes.
//
// A text that is not one JSON object (malformed, cut off, too large, nested too deep) does not
// parse: the functions return null and say why in `error`. Inside a document that parses, a
// value of the wrong kind is dropped (its field stays zero) and so is an advert code outside
// the list of sources; each drop is added to `warnings` so the log can name it.
#include "services/BaseData.h"
#include "services/CommonData.h"

#include <string>
#include <string_view>
#include <vector>

namespace ServerDocuments {

/// Largest document text accepted, in bytes.
inline constexpr size_t kMaxTextBytes = 1 << 20;
/// Deepest nesting of arrays and objects accepted.
inline constexpr int kMaxDepth = 32;

engine::Ref<CommonData> ParseCommonData(std::string_view text, std::string& error,
                                        std::vector<std::string>* warnings = nullptr);
engine::Ref<BaseData> ParseBaseData(std::string_view text, std::string& error,
                                    std::vector<std::string>* warnings = nullptr);

/// The JSON text of a document (every declared key, in declaration order).
std::string ToJson(const CommonData& d);
std::string ToJson(const BaseData& d);

/// Documents holding the sample values: a consistent pair for a first server set-up.
engine::Ref<CommonData> SampleCommonData();
engine::Ref<BaseData> SampleBaseData();

} // namespace ServerDocuments
