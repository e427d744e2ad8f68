#pragma once
// Delegates of the kit's controls are not owned, and a delegate that is destroyed must never be
// called. Delegate interfaces derive from KitDelegate; controls hold them in a DelegatePointer,
// which answers null once the delegate is gone.
//
//   class TLAttributedTextFieldDelegate : public KitDelegate { ... };
//   DelegatePointer<TLAttributedTextFieldDelegate> delegate_;
//   if (auto* delegate = delegate_.get()) delegate->doubleClickFromTextField(this);
#include <memory>

class KitDelegate {
public:
    KitDelegate() = default;
    virtual ~KitDelegate() = default;
    // A copied delegate is another object with a life of its own.
    KitDelegate(const KitDelegate&) : life_(std::make_shared<char>()) {}
    KitDelegate& operator=(const KitDelegate&) { return *this; }

    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

template <class Delegate> class DelegatePointer {
public:
    DelegatePointer() = default;
    DelegatePointer(Delegate* delegate) // NOLINT: set like a plain pointer
        : delegate_(delegate), life_(delegate ? delegate->lifeToken() : std::weak_ptr<const void>())
    {
    }

    // The delegate, or null when none was set or it has been destroyed.
    Delegate* get() const { return life_.expired() ? nullptr : delegate_; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Delegate* delegate_ = nullptr;
    std::weak_ptr<const void> life_;
};
