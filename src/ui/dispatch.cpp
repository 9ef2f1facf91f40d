/*
 * An exception of any type from a handler reaches the application's hook as an Exception.
 */
#include "ui/dispatch.h"

#include "base/exception.h"
#include "ui/application.h"

namespace ui {

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        Application().HandleException(e);
    } catch (const std::exception& e) {
        Application().HandleException(Exception(FromUtf8(e.what())));
    } catch (...) {
        // An unknown one carries an empty message.
        Application().HandleException(Exception(u""));
    }
}

}  // namespace ui
