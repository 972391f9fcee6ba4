# The calibration archive reader sits on Boost's serialization archive core.
find_package(Boost 1.74 REQUIRED COMPONENTS serialization)
list(APPEND QV_API_LINK_LIBS Boost::serialization)
