# The Java bridge: JNI headers and the JVM of the JDK that also compiles the Java part
# (host/java). libjvm is opened at run time, only by hosts that start the JVM.
set(LUNAVELLE_JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "JDK for the Java part and the embedded JVM")
set(LUNAVELLE_JAVA_PACKAGE "org.lunavelle.game" CACHE STRING "Java package of the Java part's classes")
find_path(LUNAVELLE_JNI_INCLUDE jni.h HINTS ${LUNAVELLE_JAVA_HOME}/include NO_DEFAULT_PATH REQUIRED)
find_library(LUNAVELLE_LIBJVM jvm HINTS ${LUNAVELLE_JAVA_HOME}/lib/server NO_DEFAULT_PATH REQUIRED)
target_include_directories(lunavelle_engine PRIVATE ${LUNAVELLE_JNI_INCLUDE} ${LUNAVELLE_JNI_INCLUDE}/linux)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp ${CMAKE_CURRENT_LIST_DIR}/jni/JniJava.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS
  "LUNAVELLE_LIBJVM_PATH=\"${LUNAVELLE_LIBJVM}\"" "LUNAVELLE_JAVA_PACKAGE_DEFAULT=\"${LUNAVELLE_JAVA_PACKAGE}\"")
target_link_libraries(lunavelle_engine PUBLIC ${CMAKE_DL_LIBS})
