      *> Reads the benchmark file (name from RBFILE) in the order of key RBKEY
      *> (0: prime, 1: unique, 2 and 3: with duplicates) from its first record
      *> to the end, and shows how many records it read and the last status.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. rbread.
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
       01 WS-KEY   PIC 9.
       01 WS-COUNT PIC 9(9) VALUE 0.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "RBFILE"
           ACCEPT WS-KEY FROM ENVIRONMENT "RBKEY"
           OPEN INPUT RB
           MOVE LOW-VALUES TO RB-REC
           EVALUATE WS-KEY
               WHEN 0 START RB KEY IS NOT LESS THAN RB-PRIME
               WHEN 1 START RB KEY IS NOT LESS THAN RB-UNIQ
               WHEN 2 START RB KEY IS NOT LESS THAN RB-GROUP
               WHEN 3 START RB KEY IS NOT LESS THAN RB-KIND
           END-EVALUATE
           PERFORM UNTIL WS-ST NOT = "00"
               READ RB NEXT
               IF WS-ST = "00"
                   ADD 1 TO WS-COUNT
               END-IF
           END-PERFORM
           DISPLAY WS-COUNT " " WS-ST
           CLOSE RB
           STOP RUN.
