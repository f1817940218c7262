// The fakes of the binding tests; their meta-objects are made from the header beside it.
#include "wechat_binding_support.h"
