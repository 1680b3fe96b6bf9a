#include "showerid/association/sphere.hpp"
