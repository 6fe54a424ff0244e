// What the processing overlay asks of each sign-in provider under it.
#pragma once

namespace isle::cloud {

class ILoginController {
public:
    virtual ~ILoginController() = default;
    virtual bool IsLoggedIn() const = 0;
    // Ends the provider's sign-in and the cloud sign-in.
    virtual void LogOut() = 0;
};

}  // namespace isle::cloud
