// A lamp of the widget library.
#pragma once
