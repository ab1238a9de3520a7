// The outside world when a service is not there: every call is answered, nothing happens. A
// null ad network never loads an ad, a null loader fails every load, a null configuration has
// no values, a null database never sends a value.
#pragma once

class AdNetworkClient;
class AnalyticsLogger;
class InstalledAppCheck;
class NotificationScheduler;
class RealtimeDatabase;
class RemoteConfigClient;
class UrlOpener;
class WebLoader;

namespace NullServices {

AdNetworkClient& Ads();
UrlOpener& Urls();
NotificationScheduler& Notifications();
RemoteConfigClient& RemoteConfig();
RealtimeDatabase& Database();
AnalyticsLogger& Analytics();
WebLoader& Web();
InstalledAppCheck& InstalledApps();

}  // namespace NullServices
