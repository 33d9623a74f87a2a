// The glass of a lamp.
#pragma once
