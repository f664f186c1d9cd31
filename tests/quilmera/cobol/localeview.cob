      *> A vardelum that shows, on standard output, how COBOL writes a
      *> floating-point number (the decimal point of LC_NUMERIC) and a date in
      *> the locale's own form (LC_TIME), also in a locale named here (libcob
      *> sets the process's locale for that), and returns 7.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. vardelum.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SPECIAL-NAMES.
           LOCALE ITALIAN IS "it_IT.UTF-8".
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-NUMBER               COMP-2.
       LINKAGE SECTION.
       01  L-COMMON-AREA           PIC X(394).
       01  L-OPERATION             PIC XX.
       01  L-PROGRAM-TAG           PIC X(8).
       01  L-FILE-TEXT             PIC X(150).
       01  L-EXTRA-TEXT            PIC X(150).
       01  L-STATUS-TEXT           PIC X(12).
       01  L-STATUS-KEY            PIC X.
       01  L-STATUS-DETAIL         PIC XXX.
       PROCEDURE DIVISION USING L-COMMON-AREA L-OPERATION
               L-PROGRAM-TAG L-FILE-TEXT L-EXTRA-TEXT
               L-STATUS-TEXT L-STATUS-KEY L-STATUS-DETAIL.
           MOVE 3.14 TO WS-NUMBER
           DISPLAY "COBOL: " WS-NUMBER " "
               FUNCTION TRIM(FUNCTION LOCALE-DATE("20240131")) " "
               FUNCTION TRIM(FUNCTION LOCALE-DATE("20240131" ITALIAN))
           MOVE 7 TO RETURN-CODE
           GOBACK.
