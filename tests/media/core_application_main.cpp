// The tests of the player and the decoder run an event loop: the decoder reports across
// threads, the player through Qt Multimedia.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
