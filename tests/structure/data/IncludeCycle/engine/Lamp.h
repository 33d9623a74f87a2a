// A lamp of the engine.
#pragma once
