#pragma once
// An engine system with a panel of its own over the scene (the language panel) that the back key
// closes first. The exit confirmation offers each such system the back key before it toggles
// itself, so one press closes the panel in front and does not also open the exit panel behind it.

namespace quenfold {

class IBackKeyHandler {
 public:
  virtual ~IBackKeyHandler() = default;
  // True when the system used the key (it had something open and closed it).
  virtual bool HandleBackKey() = 0;
};

}  // namespace quenfold
