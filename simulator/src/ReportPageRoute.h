#pragma once

#include "SimAnswer.h"

class ServiceSimulator;
struct RecordedRequest;

// "Server/mobileweb/report.aspx?language=..&UserName=..&Password=..&Key=..": the service's web report
// page, a plain HTML page about the account it was opened for. The name, password and access key are
// checked like a login's; anything else gets an error page. The answer is never to be cached.
namespace ReportPageRoute {

inline constexpr const char *kPath = "Server/mobileweb/report.aspx";

void install(ServiceSimulator &simulator);

SimAnswer page(ServiceSimulator &simulator, const RecordedRequest &request);

} // namespace ReportPageRoute
