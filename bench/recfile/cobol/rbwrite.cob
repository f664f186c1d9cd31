      *> Writes RBCOUNT records to the benchmark file (name from RBFILE): the
      *> prime keys in ascending order, the unique key a scramble of them, so
      *> that reading in its order looks the records up all over the file.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. rbwrite.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "rbfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       COPY "rbrecord.cpy".
       WORKING-STORAGE SECTION.
       01 WS-NAME  PIC X(1024).
       01 WS-ST    PIC XX.
       01 WS-COUNT PIC 9(9).
       01 WS-I     PIC 9(9).
       01 WS-BAD   PIC 9(9) VALUE 0.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "RBFILE"
           ACCEPT WS-COUNT FROM ENVIRONMENT "RBCOUNT"
           OPEN OUTPUT RB
           IF WS-ST NOT = "00"
               DISPLAY "OPEN " WS-ST
               STOP RUN
           END-IF
           MOVE ALL "x" TO RB-REST
           PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > WS-COUNT
               MOVE WS-I TO RB-PRIME
               COMPUTE RB-UNIQ = FUNCTION MOD(WS-I * 7919, 1000003)
               COMPUTE RB-GROUP = FUNCTION MOD(WS-I, 1000)
               COMPUTE RB-KIND = FUNCTION MOD(WS-I * 31, 10000)
               WRITE RB-REC
               IF WS-ST NOT = "00" AND WS-ST NOT = "02"
                   ADD 1 TO WS-BAD
               END-IF
           END-PERFORM
           CLOSE RB
           DISPLAY "WRITTEN " WS-COUNT " FAILED " WS-BAD
           STOP RUN.
