#pragma once
// The party the localization manager tells about a change of language (one at a time: the running
// scene's locale scene manager).

#include <string>

namespace vantrel {

class ILocaleListener {
 public:
  virtual ~ILocaleListener() = default;
  virtual void OnChangeLanguage(const std::string& langId) = 0;
};

}  // namespace vantrel
