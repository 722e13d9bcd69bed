#pragma once
// The native entry: called once by the platform glue when the native side starts (on Android
// with the JNI environment; hosts without Java pass nullptr). It creates the application object,
// which the hosts then drive through engine::Application::getInstance().

#include <jni.h>

extern "C" JNIEXPORT void bridal_android_app_init(JNIEnv* env);
