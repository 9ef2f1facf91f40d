/*
 * Each component hooks the reporter into the application when created, joins its listener list,
 * and leaves the list when destroyed.
 */
#include "crash_report_events.h"

#include "crash_reporter.h"

TCrashReportEvents::TCrashReportEvents(ui::TComponent* owner, UString name) : TComponent(owner, std::move(name)) {
    crash_reporter::Install();
    crash_reporter::Register(*this);
}

TCrashReportEvents::~TCrashReportEvents() { crash_reporter::Unregister(*this); }
